#pragma once
// SDL's key codes as the host's keys.

#include <SDL_keycode.h>

#include "host/Input.hpp"

namespace host::sdl {

class KeyMap {
public:
    // Key::Unknown for a key the host does not use.
    static Key fromSdl(SDL_Keycode key);
};

}  // namespace host::sdl
