#pragma once
// The level scene's screens over the bar: the summary with its next-level button and the pause
// menu (countdown, pause, restart). The level scene builds the bar first, then these.

namespace host {
class Element;
}

class LevelScreens {
public:
    struct Summary {
        host::Element* view = nullptr;             // "FinalPanelCanvas", hidden until a level ends
        host::Element* nextLevelButton = nullptr;  // hidden until the summary is shown
    };

    // The summary under `canvas`.
    static Summary BuildSummary(host::Element& canvas);
    // The pause menu ("PauseMenu", name and tag) with its pause button "pauseButton", under `canvas`;
    // it shows and hides the summary's next-level button.
    static host::Element& BuildPauseMenu(host::Element& canvas, const Summary& summary);
};
