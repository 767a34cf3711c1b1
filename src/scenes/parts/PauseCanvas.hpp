#pragma once
// The simple pause canvas (PauseController) for a scene without the level's pause menu, meant
// for the tutorial: a pause button in the top right corner and, while paused, a menu with resume
// and a return to the first scene of the game.

namespace host {
class Element;
}
class PauseController;

class PauseCanvas {
public:
    // Builds it under `canvas`, a full-canvas element that the scene draws last.
    static PauseController& Build(host::Element& canvas);
};
