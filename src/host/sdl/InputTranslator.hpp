#pragma once
// Turns SDL's events into the host's input (pointer in canvas pixels, keys, typed text) and
// tells the window what else they ask for: a fullscreen toggle, a pause or resume of the
// application, quitting. The mouse and the first finger on the screen drive the one pointer;
// the mouse events SDL makes up from touches are left out, so a tap counts once.

#include <SDL_events.h>

#include <optional>

#include "host/Input.hpp"
#include "host/sdl/Letterbox.hpp"

namespace host::sdl {

enum class WindowAction { None, ToggleFullscreen, Pause, Resume, Resized, Quit };

class InputTranslator {
public:
    // The canvas's place in the output, the window's size in SDL's window units and how many
    // output pixels one of those units holds (2 on a doubled high-density display).
    void setGeometry(const Letterbox& letterbox, Vec2 windowSize, float pixelRatio);
    WindowAction translate(const SDL_Event& event, Input& input);
    bool paused() const { return minimised_ || !focused_; }

private:
    Vec2 canvasPoint(float windowX, float windowY) const;
    WindowAction windowEvent(const SDL_WindowEvent& event);
    WindowAction pauseChange(bool wasPaused) const;
    static void pushPointer(Input& input, InputEvent::Kind kind, Vec2 at);

    Letterbox letterbox_;
    Vec2 windowSize_;
    float pixelRatio_ = 1;
    std::optional<SDL_FingerID> finger_;
    bool minimised_ = false;
    // Taken as focused from the start: a first focus event must not report a resume without a pause.
    bool focused_ = true;
};

}  // namespace host::sdl
