// The opaque box of a surface: all of it for opaque art, inside the rounded corners of a panel,
// above a part-covered last row, nothing for clear art.

#include "host/sdl/SurfaceTexture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Each case describes a surface by a function from pixel to alpha, which both paints the surface
// and later judges the box found in it. A box passes if it holds no pixel below full alpha and is
// still large enough to be useful.
struct Case {
    std::string what;
    std::function<Uint8(int x, int y)> alpha;  // of a 40x30 surface
    bool empty;
};

TEST(SurfaceTextureOpaqueBox, HoldsOnlyOpaquePixelsAndMostOfAnOpaqueShape) {
    constexpr int kW = 40, kH = 30;
    // Measures the distance to the nearest corner's centre, 6 pixels in from both edges, and is 0
    // along straight sides. Pixel (0, 0) gives 36 + 36 = 72 and is clear, while (2, 2) gives 16 +
    // 16 = 32 and is opaque.
    const auto rounded = [](int x, int y) -> Uint8 {
        const int dx = std::max({6 - x, x - (kW - 7), 0}), dy = std::max({6 - y, y - (kH - 7), 0});
        return dx * dx + dy * dy <= 36 ? 255 : 0;
    };
    // The hole has alpha 254, so even a nearly opaque pixel must be kept out of the box.
    const std::vector<Case> cases{
        {"opaque", [](int, int) -> Uint8 { return 255; }, false},
        {"a panel with rounded corners", rounded, false},
        {"a last row part covered", [](int, int y) -> Uint8 { return y == kH - 1 ? 128 : 255; }, false},
        {"a hole in the middle", [](int x, int y) -> Uint8 { return x == 20 && y == 15 ? 254 : 255; }, false},
        {"clear", [](int, int) -> Uint8 { return 0; }, true},
    };
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        // The pitch is in bytes, hence the division by 4 to step in pixels. Alpha is the top byte
        // of this format.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<Uint32>(c.alpha(x, y)) << 24;
        const SDL_Rect box = host::sdl::opaqueBox(s);
        SDL_FreeSurface(s);
        if (c.empty) {
            EXPECT_TRUE(box.w <= 0 || box.h <= 0) << c.what;
            continue;
        }
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x)
                ASSERT_EQ(c.alpha(x, y), 255) << c.what << " at " << x << "," << y;
        // Without a least area, here 400 of 1200 pixels, an empty box would pass the loop above.
        EXPECT_GE(box.w * box.h, kW * kH / 3) << c.what << ": most of the opaque pixels";
    }
    SDL_Surface* noAlpha = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    const SDL_Rect whole = host::sdl::opaqueBox(noAlpha);
    SDL_FreeSurface(noAlpha);
    EXPECT_EQ(whole.w * whole.h, kW * kH) << "a surface without alpha is opaque all over";
}

}  // namespace
