#pragma once
// The "GameManager" element: the game controller with the star bonus of the level table, and the
// game's language loader. The intro scene adds the start-up bridges; tests of a single scene build
// it on its own.

namespace host {
class Element;
class Host;
}  // namespace host

class GameManagerElement {
public:
    static constexpr const char* kName = "GameManager";

    static host::Element& Build(host::Host& host);
};
