#include "scenes/parts/PauseCanvas.hpp"

#include "game/flow/PauseController.hpp"
#include "host/Element.hpp"
#include "scenes/parts/ScreenParts.hpp"

using host::Element;
using namespace ScreenParts;

namespace {

// In the canvas's top right corner, clear of the tutorial's boss and clocks below it.
constexpr host::Vec2 kButtonAt{585, -305};
constexpr host::Vec2 kButtonSize{90, 90};

}  // namespace

PauseController& PauseCanvas::Build(Element& canvas) {
    auto& pause = canvas.add<PauseController>();
    host::Button& open = button(canvas, "PauseCanvasButton", kButtonAt, kButtonSize, "button_pause");
    open.onClick.join(&pause, [&pause] { pause.ShowCanvas(); });
    open.setCancels(true);

    // The backdrop takes every press while the game stands still.
    Element& menu = place(canvas, "MenuCanvas", {0, 0}, kCanvasSize);
    picture(menu, "panel_green", Fit::Stretch, Presses::Stop);
    Element& board = place(menu, "Board", {0, 0}, {640, 420});
    picture(board, "panel_board", Fit::Stretch);
    host::Button& resume = button(board, "PauseCanvasResume", {-140, 0}, {180, 180}, "button_play");
    resume.onClick.join(&pause, [&pause] { pause.QuitPause(); });
    resume.setCancels(true);
    button(board, "PauseCanvasHome", {140, 0}, {180, 180}, "button_menu", "Close").onClick.join(&pause, [&pause] {
        pause.ReturnMainMenu();
    });
    menu.setActive(false);
    pause.MenuCanvas = &menu;
    return pause;
}
