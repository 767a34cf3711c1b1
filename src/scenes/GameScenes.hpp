#pragma once
// The game's four scenes by build index, and its start.
// Scene 0, the first of the build, is the intro: it holds the surviving "GameManager" element and
// brings up the companion before the intro plays.

namespace host {
class Host;
}

class GameScenes {
public:
    static constexpr int kIntroScene = 0;
    static constexpr int kLevelScene = 1;
    static constexpr int kMenuScene = 2;
    static constexpr int kTutorialScene = 3;

    // Registers every scene and every template (the game's and the companion's).
    static void Register(host::Host& host);
    // Registers everything and loads the first scene.
    static void Start(host::Host& host);
};
