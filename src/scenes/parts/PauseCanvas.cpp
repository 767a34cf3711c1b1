#include "scenes/parts/PauseCanvas.hpp"

#include "game/flow/PauseController.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "scenes/parts/ScreenParts.hpp"
#include "scenes/prefabs/PrefabParts.hpp"

using host::Element;
using PrefabParts::place;

PauseController& PauseCanvas::Build(Element& canvas) {
    using namespace ScreenParts;
    auto& pause = canvas.add<PauseController>();
    button(canvas, "PauseCanvasButton", {560, -290}, {120, 120}, "button_pause").onClick.join(&pause, [&pause] {
        pause.ShowCanvas();
    });

    // The backdrop takes every press while the game stands still.
    Element& menu = place(canvas, "MenuCanvas", {0, 0}, {host::Host::kCanvasWidth, host::Host::kCanvasHeight});
    picture(menu, "panel_green");
    Element& board = place(menu, "Board", {0, 0}, {640, 420});
    decoration(board, "panel_board");
    button(board, "PauseCanvasResume", {-140, 0}, {180, 180}, "button_play").onClick.join(&pause, [&pause] {
        pause.QuitPause();
    });
    button(board, "PauseCanvasHome", {140, 0}, {180, 180}, "button_menu").onClick.join(&pause, [&pause] {
        pause.ReturnMainMenu();
    });
    menu.setActive(false);
    pause.MenuCanvas = &menu;
    return pause;
}
