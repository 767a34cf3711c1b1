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

// Takes a surface of ours and readies it to be blitted as its texture would be copied. A fully
// opaque one is put in the texture's layout and copied plainly, row by row. Any other is
// RLE-coded, which SDL does on its first blit, into the layout of the surface it is blitted
// onto: it is not converted first, so its pixels are never held twice on the way.
inline SDL_Surface* readyToBlit(SDL_Surface* surface, bool opaque) {
    if (!opaque) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(surface, 1);
        return surface;
    }
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) return nullptr;
        surface = converted;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    return surface;
}

}  // namespace host::sdl
