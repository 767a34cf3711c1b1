#include "scenes/level/LevelScreens.hpp"

#include "host/Element.hpp"

// First outline: the screens' contents come with their components.
LevelScreens::Summary LevelScreens::BuildSummary(host::Element& canvas) {
    host::Element& view = canvas.addChild("FinalPanelCanvas");
    view.setActive(false);
    host::Element& next = view.addChild("NextLevelButton");
    next.setActive(false);
    return {&view, &next};
}

host::Element& LevelScreens::BuildPauseMenu(host::Element& canvas, const Summary&) {
    host::Element& menu = canvas.addChild("PauseMenu");
    menu.setTag("PauseMenu");
    menu.addChild("pauseButton").setActive(false);
    return menu;
}
