#pragma once
// Every template of the game by path ("Prefabs/..."), registered with the host at start-up.

namespace host {
class Host;
}

class GamePrefabs {
public:
    static void Register(host::Host& host);
};
