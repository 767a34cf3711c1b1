#pragma once
// The level scene (build index 1): the bar with its customer places, the dispatching view, the
// bar's overlay, the in-level screen controller with the level and score panels and the boss's
// verdict, and the screens laid over them (summary and pause menu).

namespace host {
class Host;
}

class LevelScene {
public:
    static void Register(host::Host& host);
    static void Build(host::Host& host);
};
