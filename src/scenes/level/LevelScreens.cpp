/*
 * Lays the summary and the pause menu over the level and hands their elements to FinalPanel and
 * PauseMenu, the components that run them. BuildSummary goes first, because the backdrop and
 * next-level button it returns are what BuildPauseMenu passes on to PauseMenu. Both components sit
 * on elements left active here, with their boards as children that can be hidden on their own. The
 * click handlers hold a reference to the PauseMenu component, so it must live as long as its
 * buttons can be pressed.
 */
#include "scenes/level/LevelScreens.hpp"

#include "game/flow/FinalPanel.hpp"
#include "game/flow/PauseMenu.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"
#include "scenes/level/RestartScreen.hpp"
#include "scenes/parts/AudioButtons.hpp"
#include "scenes/parts/ScreenParts.hpp"

using host::Element;
using namespace ScreenParts;

namespace {

Element& board(Element& parent, const char* name, host::Vec2 at, host::Vec2 size) {
    Element& e = place(parent, name, at, size);
    picture(e, "panel_board", Fit::Stretch);
    return e;
}

host::Text& title(Element& parent, const char* name, host::Vec2 at, float fontSize) {
    return label(parent, name, at, {660, 90}, fontSize, kBold);
}

}  // namespace

LevelScreens::Summary LevelScreens::BuildSummary(Element& canvas) {
    // The backdrop takes the presses meant for the bar while a screen is up.
    Element& backdrop = place(canvas, "GreenPanel", {0, 0}, kCanvasSize);
    picture(backdrop, "panel_green", Fit::Stretch, Presses::Stop);
    backdrop.setActive(false);

    // Always active, so the game controller finds it and it hears the level's end.
    Element& view = place(canvas, "FinalPanelCanvas", {0, 0}, kCanvasSize);
    view.setTag("FinalPanel");
    auto& summary = view.add<FinalPanel>();

    Element& panel = board(view, "SummaryPanel", {0, -20}, {780, 540});
    panel.setTag("SummaryPanel");
    summary.finalPanel = &panel;
    summary.summary = &title(panel, "summary", {0, -205}, 60);
    summary.score = &title(panel, "score", {0, 60}, 54);
    summary.correctOrder = &label(panel, "correctOrder", {0, 125}, {660, 60}, 42);
    summary.wrongOrder = &label(panel, "wrongOrder", {0, 180}, {660, 60}, 42);
    panel.setActive(false);
    // Offsets from the panel's centre, with y growing downwards: the outer two stand 190 to either
    // side, and the middle one is 20 higher.
    summary.position = {host::Vec2{-190, -85}, host::Vec2{0, -105}, host::Vec2{190, -85}};
    summary.star = canvas.host().resources().sprite("star_full");

    // A child of the view, not of the panel, so hiding the panel leaves it alone and it needs its
    // own switch. It clears the board by 5: the panel ends at -20 + 270 = 250 and the button
    // starts at 305 - 50 = 255.
    host::Button& next = button(view, "NextLevelButton", {0, 305}, {240, 100}, "button_next", "OK");
    next.setFocusOnAppear(true);
    next.element().setActive(false);
    return {&backdrop, &next.element()};
}

Element& LevelScreens::BuildPauseMenu(Element& canvas, const Summary& summary) {
    Element& root = place(canvas, "PauseMenu", {0, 0}, kCanvasSize);
    root.setTag("PauseMenu");
    auto& menu = root.add<PauseMenu>();
    menu.screensLayer = &canvas;
    menu.greenPanel = summary.view;
    menu.nextLevelButton = summary.nextLevelButton;

    Element& pause = board(root, "PauseScreen", {0, 0}, {720, 520});
    menu.txtPause = &title(pause, "txtPause", {0, -185}, 66);
    menu.txtBestScore = &label(pause, "txtBestScore", {0, -85}, {600, 60}, 42);
    menu.bestScore = &title(pause, "bestScore", {0, -15}, 64);
    host::Button& resume = button(pause, "ResumeButton", {-150, 150}, {170, 170}, "button_play");
    resume.onClick.join(&menu, [&menu] { menu.ReplayGame(); });
    resume.setCancels(true);
    button(pause, "MenuButton", {150, 150}, {170, 170}, "button_menu", "Close").onClick.join(&menu, [&menu] {
        menu.MainMenu();
    });
    // The sound can be switched without leaving the level.
    AudioButtons::MusicSwitch(canvas.host(), &pause, {-295, 150});
    // Mirrors the music switch. At 90 wide it starts at 250, 15 past the menu button's right edge
    // at 235.
    AudioButtons::EffectsSwitch(canvas.host(), &pause, {295, 150});
    pause.setActive(false);

    Element& countdown = board(root, "CountdownScreen", {0, -20}, {560, 380});
    menu.text1 = &title(countdown, "text1", {0, -110}, 60);
    menu.text2 = &label(countdown, "text2", {0, 40}, {400, 180}, 160, kBold);

    // The position in this list is the screen's index: pause 0, countdown 1, restart 2. Building
    // the restart screen here also fills the menu's restart labels.
    menu.backgrounds = {&pause, &countdown, &RestartScreen::Build(root, menu)};

    host::Button& pauseButton = button(root, "pauseButton", {560, -290}, {120, 120}, "button_pause");
    pauseButton.onClick.join(&menu, [&menu] { menu.PauseGame(); });
    pauseButton.setCancels(true);
    pauseButton.element().setActive(false);
    menu.pauseButton = &pauseButton.element();
    return root;
}
