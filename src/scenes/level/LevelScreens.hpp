#pragma once
// The level scene's screens over the bar: the summary with its next-level button and the pause
// menu (countdown, pause, restart). The level scene builds the bar first, then these, in one
// layer at the top of the scene that the pause menu keeps above the views made during play
// (customers, order cloud, sliders); only the game-over screen goes over it.

namespace host {
class Element;
}

class LevelScreens {
public:
    struct Summary {
        host::Element* view = nullptr;  // the green backdrop shown with the summary, hidden until a level ends
        host::Element* nextLevelButton =
            nullptr;  // hidden until the summary is shown; carries the host::Button to bind
    };

    // The summary under `canvas`, a full-canvas element at the top of the scene: the backdrop
    // (also the pause menu's `greenPanel`) and "FinalPanelCanvas" (tag "FinalPanel") with its
    // panel tagged "SummaryPanel", where the stars are created.
    static Summary BuildSummary(host::Element& canvas);
    // The pause menu ("PauseMenu", name and tag) with its pause button "pauseButton", under `canvas`
    // after the summary; it shows and hides the summary's next-level button and backdrop.
    static host::Element& BuildPauseMenu(host::Element& canvas, const Summary& summary);
};
