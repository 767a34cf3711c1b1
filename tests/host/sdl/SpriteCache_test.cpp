// SVG art rasterised near its drawn size, reused across nearby sizes; missing art shows.

#include "host/sdl/SpriteCache.hpp"

#include <SDL_image.h>

#include <string>

#include "SdlCanvasFixture.hpp"

namespace sdltest {
namespace {

using host::sdl::SpriteCache;

TEST(SpriteCacheLadder, CoversTheWantedWidthWithinAQuarterOctave) {
    for (float wanted : {9.0f, 50.0f, 99.5f, 100.0f, 640.0f, 1280.0f, 3000.0f}) {
        const int w = SpriteCache::rasterWidth(wanted);
        EXPECT_GE(static_cast<float>(w), wanted);
        EXPECT_LE(static_cast<float>(w), wanted * 1.19f + 1) << wanted;
    }
    EXPECT_EQ(SpriteCache::rasterWidth(0), SpriteCache::kSmallestRaster);
    EXPECT_EQ(SpriteCache::rasterWidth(-5), SpriteCache::kSmallestRaster);
    EXPECT_EQ(SpriteCache::rasterWidth(1e9f), SpriteCache::kLargestRaster);
    // Sizes a few pixels apart, as in a scale animation, share one raster.
    EXPECT_EQ(SpriteCache::rasterWidth(201), SpriteCache::rasterWidth(205));
}

class SpriteCacheTest : public SdlCanvasFixture {
protected:
    SpriteCache& sprites() { return canvas->drawer().sprites(); }
};

TEST_F(SpriteCacheTest, NearbySizesShareATextureAndABiggerOneIsSharper) {
    const auto small = sprites().get("white_bar", 200, 100);
    ASSERT_NE(small.texture, nullptr);
    EXPECT_FALSE(small.placeholder);
    EXPECT_FLOAT_EQ(small.aspect, 2);
    EXPECT_EQ(sprites().get("white_bar", 203, 101).texture, small.texture);
    const auto big = sprites().get("white_bar", 800, 400);
    EXPECT_NE(big.texture, small.texture);
    int w = 0, h = 0;
    SDL_QueryTexture(big.texture, nullptr, nullptr, &w, &h);
    EXPECT_GE(w, 800);
    EXPECT_GE(h, 400);
    EXPECT_EQ(sprites().textureCount(), 2u);
}

TEST_F(SpriteCacheTest, ASpriteDrawnAtOneSizeForAWhileGetsATextureOfExactlyThatSize) {
    const auto size = [](SDL_Texture* t) {
        int w = 0, h = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
        return std::make_pair(w, h);
    };
    // Stretched to 203x77, unlike the art's 2:1.
    SDL_Texture* first = sprites().get("white_bar", 203, 77).texture;
    EXPECT_NE(size(first), std::make_pair(203, 77));
    for (int frame = 1; frame < SpriteCache::kSteadyFrames; ++frame) {
        sprites().endFrame();
        sprites().get("white_bar", 203, 77);
    }
    EXPECT_EQ(size(sprites().get("white_bar", 203, 77).texture), std::make_pair(203, 77));
    EXPECT_EQ(sprites().textureCount(), 1u) << "the ladder's texture it replaces is let go at once";

    // Drawn again at that size after a pause (as by the next scene), it is served at once.
    for (int frame = 0; frame < 3; ++frame) sprites().endFrame();
    EXPECT_EQ(size(sprites().get("white_bar", 203, 77).texture), std::make_pair(203, 77));
    EXPECT_EQ(sprites().textureCount(), 1u);

    // An animated size keeps to the ladder: no texture per frame (203 to 222 spans two steps).
    for (int frame = 0; frame < 20; ++frame) {
        sprites().endFrame();
        sprites().get("white_bar", 203.0f + static_cast<float>(frame), 77);
    }
    EXPECT_LE(sprites().textureCount(), 3u);
}

TEST_F(SpriteCacheTest, AStretchedDrawingIsCoveredBothWays) {
    // Drawn 100 wide but 200 high: the raster must be 400 wide to have 200 rows.
    const auto tall = sprites().get("white_bar", 100, 200);
    int w = 0, h = 0;
    SDL_QueryTexture(tall.texture, nullptr, nullptr, &w, &h);
    EXPECT_GE(h, 200);
}

TEST_F(SpriteCacheTest, TheArtsProportionsAreThoseOfItsNaturalRaster) {
    // Read from the root element where it states plain pixels, measured by a raster otherwise:
    // either way what a raster of the art at its own size measures.
    const char* kRoots[] = {
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="100">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" stroke-width="9" width="100.5" height="33.2">)",
        "<svg\n  height=\"90\"\n  width=\"40\"\n  xmlns=\"http://www.w3.org/2000/svg\">",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="30mm" height="10mm">)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 70 20">)",
    };
    int n = 0;
    for (const char* root : kRoots) {
        const std::string svg = std::string(root) + R"(<rect width="10" height="10" fill="#FFFFFF"/></svg>)";
        const std::string name = "art" + std::to_string(n++);
        addArt(name, svg);
        SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
        SDL_Surface* natural = IMG_LoadSVG_RW(rw);
        SDL_RWclose(rw);
        ASSERT_NE(natural, nullptr) << root;
        EXPECT_FLOAT_EQ(sprites().aspect(name), static_cast<float>(natural->w) / static_cast<float>(natural->h))
            << root;
        SDL_FreeSurface(natural);
    }
}

TEST_F(SpriteCacheTest, MissingOrUnsafeArtIsAPlaceholderLoggedOnce) {
    for (const char* name : {"no_such_sprite", "../escape"}) {
        const auto first = sprites().get(name, 100, 100);
        EXPECT_TRUE(first.placeholder);
        EXPECT_NE(first.texture, nullptr);
        sprites().get(name, 300, 300);
    }
    int warnings = 0;
    for (const auto& line : log.lines())
        warnings += line.text.find("Missing sprite \"no_such_sprite\"") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.contains("Missing sprite \"../escape\""));
}

}  // namespace
}  // namespace sdltest
