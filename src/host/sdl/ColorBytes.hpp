#pragma once
// The host's float colours as SDL's bytes.

#include <SDL_pixels.h>

#include <algorithm>

#include "host/Math.hpp"

namespace host::sdl {

inline Uint8 colorByte(float channel) { return static_cast<Uint8>(std::clamp(channel, 0.0f, 1.0f) * 255.0f + 0.5f); }

inline SDL_Color toSdlColor(const Color& c) { return {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)}; }

}  // namespace host::sdl
