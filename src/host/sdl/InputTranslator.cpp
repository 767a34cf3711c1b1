/*
 * Each SDL event goes through translate, which pushes what it means for the input and returns at
 * most one action for the window. Mouse and touch positions meet in canvasPoint, which uses the
 * geometry last given to setGeometry, so that has to be renewed when the window or its output
 * changes. Pausing rests on two flags, minimised and focused: a handler changes one, then compares
 * paused() before and after, so an action comes out only when the combined state flips.
 */
#include "host/sdl/InputTranslator.hpp"

#include "host/sdl/KeyMap.hpp"

namespace host::sdl {

void InputTranslator::setGeometry(const Letterbox& letterbox, Vec2 windowSize, float pixelRatio) {
    letterbox_ = letterbox;
    windowSize_ = windowSize;
    pixelRatio_ = pixelRatio;
}

// Window units become output pixels first, because the letterbox works in those: with a ratio of
// 2, window x 100 is output x 200. Points over the bars are not clamped; they come out negative or
// beyond the canvas.
Vec2 InputTranslator::canvasPoint(float windowX, float windowY) const {
    return letterbox_.toCanvas({windowX * pixelRatio_, windowY * pixelRatio_});
}

void InputTranslator::pushPointer(Input& input, InputEvent::Kind kind, Vec2 at) {
    InputEvent e;
    e.kind = kind;
    e.position = at;
    input.push(std::move(e));
}

// Minimising a window that has already lost focus gives None, as it was paused before and still
// is.
WindowAction InputTranslator::pauseChange(bool wasPaused) const {
    if (wasPaused == paused()) return WindowAction::None;
    return paused() ? WindowAction::Pause : WindowAction::Resume;
}

WindowAction InputTranslator::windowEvent(const SDL_WindowEvent& event) {
    const bool wasPaused = paused();
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        // Neither flag changes here, so returning early loses no pause or resume.
        case SDL_WINDOWEVENT_SIZE_CHANGED: return WindowAction::Resized;
        default: break;
    }
    return pauseChange(wasPaused);
}

WindowAction InputTranslator::translate(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_QUIT: return WindowAction::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERFOREGROUND: {
            const bool wasPaused = paused();
            // Focus is left as it was: coming to the foreground without it reports no resume until
            // focus is gained.
            minimised_ = event.type == SDL_APP_WILLENTERBACKGROUND;
            return pauseChange(wasPaused);
        }
        case SDL_WINDOWEVENT: return windowEvent(event.window);
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                pushPointer(input, InputEvent::Kind::PointerMove,
                            canvasPoint(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                pushPointer(
                    input,
                    event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp,
                    canvasPoint(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // The first finger down holds the pointer until it lifts. Other fingers fail the test
            // below, and so does a motion or lift while no finger is held, since an empty optional
            // equals no id.
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = f.fingerId;
            if (finger_ != f.fingerId) break;
            // SDL gives touches as fractions of the window: 0.5 across a window 800 wide is 400
            // window units.
            const Vec2 at = canvasPoint(f.x * windowSize_.x, f.y * windowSize_.y);
            if (event.type == SDL_FINGERDOWN) {
                // A finger does not hover, so the pointer is moved to the spot before it is
                // pressed there.
                pushPointer(input, InputEvent::Kind::PointerMove, at);
                pushPointer(input, InputEvent::Kind::PointerDown, at);
            } else if (event.type == SDL_FINGERMOTION) {
                pushPointer(input, InputEvent::Kind::PointerMove, at);
            } else {
                pushPointer(input, InputEvent::Kind::PointerUp, at);
                finger_.reset();
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const Key key = KeyMap::fromSdl(event.key.keysym.sym);
            if (key == Key::Unknown) break;
            InputEvent e;
            e.kind = event.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
            e.key = key;
            e.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            input.push(std::move(e));
            // The key has been pushed as input as well. Repeats of a held F11 still reach the
            // input but do not toggle again.
            if (key == Key::F11 && event.type == SDL_KEYDOWN && event.key.repeat == 0)
                return WindowAction::ToggleFullscreen;
            break;
        }
        case SDL_TEXTINPUT: {
            InputEvent e;
            e.kind = InputEvent::Kind::Text;
            e.text = event.text.text;
            input.push(std::move(e));
            break;
        }
        default: break;
    }
    return WindowAction::None;
}

}  // namespace host::sdl
