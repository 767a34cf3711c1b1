#include "host/sdl/SurfaceTexture.hpp"

#include <cstring>
#include <vector>

namespace host::sdl {

SDL_Rect opaqueBox(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    if (f->Amask == 0) return {0, 0, surface->w, surface->h};
    if (f->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return {};
    // Row by row, how many opaque pixels end at each column, and the largest rectangle under
    // that skyline, as the columns still rising are held on a stack.
    std::vector<int> heights(static_cast<std::size_t>(surface->w), 0), rising;
    SDL_Rect best{};
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, row + x * 4, 4);
            int& h = heights[static_cast<std::size_t>(x)];
            h = (pixel & f->Amask) == f->Amask ? h + 1 : 0;
        }
        rising.clear();
        for (int x = 0; x <= surface->w; ++x) {
            const int h = x < surface->w ? heights[static_cast<std::size_t>(x)] : 0;
            while (!rising.empty() && heights[static_cast<std::size_t>(rising.back())] >= h) {
                const int top = heights[static_cast<std::size_t>(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                if (top * (x - left) > best.w * best.h) best = {left, y - top + 1, x - left, top};
            }
            rising.push_back(x);
        }
    }
    SDL_UnlockSurface(surface);
    return best;
}

}  // namespace host::sdl
