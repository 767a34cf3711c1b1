#pragma once
// The restart screen of the pause menu: its title, message and restart button, and what it shows
// of the failed attempt: after a wrong order the explanation of that order (what was asked and
// poured, flavour by flavour, and the glass against its goal), after a clock ran out that clock.

namespace host {
class Element;
}
class OrderExplanation;
class PauseMenu;

class RestartScreen {
public:
    // The screen under the pause menu's element `root`, hidden; its labels and button go to `menu`.
    // The explanation's component sits on an element of its own under `root`, which stays active
    // so it hears the orders of the level.
    static host::Element& Build(host::Element& root, PauseMenu& menu);
    static OrderExplanation* ExplanationOf(const host::Element& pauseMenu);
};
