#pragma once
// A texture of a surface's pixels, in the renderer's own 32-bit layout: drawing a texture of
// another layout converts every pixel on every draw in SDL's software renderer.

#include <SDL_render.h>

namespace host::sdl {

inline SDL_Texture* textureOf(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        texture = SDL_CreateTextureFromSurface(renderer, surface);
    } else if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        texture = SDL_CreateTextureFromSurface(renderer, converted);
        SDL_FreeSurface(converted);
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace host::sdl
