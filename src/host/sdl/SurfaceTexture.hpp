#pragma once
// A texture of a surface's pixels, in the renderer's own 32-bit layout: drawing a texture of
// another layout converts every pixel on every draw in SDL's software renderer. For that
// renderer our art and text are best blitted from RLE-coded surfaces: mostly fully opaque or
// fully clear, they are then copied and skipped by runs instead of blended pixel by pixel.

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

inline bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The largest rectangle of the surface whose pixels are all fully opaque (empty when none):
// what is drawn under it never shows. Our backdrops and panels are opaque but for rounded
// corners or a part-covered last row.
SDL_Rect opaqueBox(SDL_Surface* surface);

// In the texture's layout, so a blit gives what copying the texture gives. SDL codes it on the
// first blit, for the surface it is blitted onto.
inline SDL_Surface* rleCopy(SDL_Surface* surface) {
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!copy) return nullptr;
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceRLE(copy, 1);
    return copy;
}

}  // namespace host::sdl
