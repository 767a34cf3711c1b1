/*
 * A plain switch from SDL's key codes to the host's keys, without state; a code that has no case
 * gives Key::Unknown, which InputTranslator drops without pushing an event.
 */
#include "host/sdl/KeyMap.hpp"

namespace host::sdl {

Key KeyMap::fromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_TAB: return Key::Tab;
        // Both return codes and the keypad's enter count as one key.
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_F1: return Key::F1;
        case SDLK_F11: return Key::F11;
        default: return Key::Unknown;
    }
}

}  // namespace host::sdl
