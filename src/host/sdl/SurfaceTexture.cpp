#include "host/sdl/SurfaceTexture.hpp"

#include <cstring>
#include <vector>

namespace host::sdl {

SDL_Rect opaqueBox(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    const int w = surface->w;
    if (f->Amask == 0) return {0, 0, w, surface->h};
    if (f->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return {};
    // Row by row, how many opaque pixels end at each column, and the largest rectangle under
    // that skyline, as the columns still rising are held on a stack.
    std::vector<int> columns(static_cast<std::size_t>(w) * 2 + 1, 0);
    int* heights = columns.data();
    int* rising = heights + w;
    SDL_Rect best{};
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * 4, 4);
            heights[x] = (pixel & f->Amask) == f->Amask ? heights[x] + 1 : 0;
        }
        int top = 0;  // of the stack
        for (int x = 0; x <= w; ++x) {
            const int h = x < w ? heights[x] : 0;
            while (top > 0 && heights[rising[top - 1]] >= h) {
                const int height = heights[rising[--top]];
                const int left = top > 0 ? rising[top - 1] + 1 : 0;
                if (height * (x - left) > best.w * best.h) best = {left, y - height + 1, x - left, height};
            }
            rising[top++] = x;
        }
    }
    SDL_UnlockSurface(surface);
    return best;
}

}  // namespace host::sdl
