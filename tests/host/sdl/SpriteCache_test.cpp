// SVG art rasterised near its drawn size, reused across nearby sizes; missing art shows.

#include "host/sdl/SpriteCache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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
    // Past the sprite's first drawing, which gets a raster of its exact size.
    void drawnOnce(const std::string& name) {
        sprites().get(name, 10, 5);
        sprites().endFrame();
    }
};

TEST_F(SpriteCacheTest, NearbySizesShareATextureAndABiggerOneIsSharper) {
    drawnOnce("white_bar");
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
    EXPECT_EQ(sprites().textureCount(), 3u) << "with the first drawing's";
}

TEST_F(SpriteCacheTest, ASpriteDrawnAtOneSizeForAWhileGetsARasterOfExactlyThatSize) {
    const auto size = [](const host::sdl::SpriteTexture& t) { return std::make_pair(t.width, t.height); };
    drawnOnce("white_bar");
    // Stretched to 203x77, unlike the art's 2:1.
    const auto first = sprites().get("white_bar", 203, 77);
    EXPECT_NE(size(first), std::make_pair(203, 77));
    ASSERT_NE(first.texture, nullptr) << "a ladder raster is drawn through the renderer";
    EXPECT_EQ(first.surface, nullptr);
    for (int frame = 1; frame < SpriteCache::kSteadyFrames; ++frame) {
        sprites().endFrame();
        sprites().get("white_bar", 203, 77);
    }
    const auto exact = sprites().get("white_bar", 203, 77);
    EXPECT_EQ(size(exact), std::make_pair(203, 77));
    ASSERT_NE(exact.surface, nullptr) << "blitted by the software renderer";
    EXPECT_EQ(exact.texture, nullptr) << "its pixels are held once, as the surface";
    EXPECT_EQ(sprites().textureCount(), 2u) << "the first drawing's and this: the ladder's is let go at once";

    // Drawn again at that size after a pause (as by the next scene), it is served at once,
    // and made at once when it was let go meanwhile.
    for (int frame = 0; frame < 3; ++frame) sprites().endFrame();
    EXPECT_EQ(sprites().get("white_bar", 203, 77).serial, exact.serial);
    for (std::uint64_t frame = 0; frame <= SpriteCache::kKeepFrames; ++frame) sprites().endFrame();
    EXPECT_EQ(sprites().textureCount(), 0u);
    EXPECT_EQ(size(sprites().get("white_bar", 203, 77)), std::make_pair(203, 77));

    // An animated size keeps to the ladder: no texture per frame (203 to 222 spans two steps).
    for (int frame = 0; frame < 20; ++frame) {
        sprites().endFrame();
        sprites().get("white_bar", 203.0f + static_cast<float>(frame), 77);
    }
    EXPECT_LE(sprites().textureCount(), 3u);
}

// Stripes, a translucent disc and clear corners: resampled, each shows at its edges.
constexpr const char* kStripes =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="40" viewBox="0 0 100 40">)"
    R"(<rect x="3" y="2" width="30" height="36" fill="#E04020"/><rect x="33" y="2" width="31" height="36" )"
    R"(fill="#20A0E0"/><rect x="64" y="2" width="33" height="36" fill="#F0D010"/>)"
    R"(<circle cx="50" cy="20" r="15" fill="#102030" fill-opacity="0.5"/></svg>)";

TEST_F(SpriteCacheTest, ASizeThatComesBackGetsARasterOfItsOwnThatLooksAsTheStretchedOne) {
    addArt("stripes", kStripes);
    // Swaying: out to a size and back, a fraction of a pixel apart. The software renderer puts
    // 203.6 x 77.7 down as 203 x 77. Not its first size, which gets an exact raster at once.
    sprites().get("stripes", 210.5f, 77.7f);
    sprites().endFrame();
    const host::sdl::SpriteTexture ladder = sprites().get("stripes", 203.6f, 77.7f);
    ASSERT_NE(std::make_pair(ladder.width, ladder.height), std::make_pair(203, 77));
    for (float grown : {205.2f, 206.9f, 208.4f}) {
        sprites().endFrame();
        EXPECT_EQ(sprites().get("stripes", grown, 77.7f).serial, ladder.serial) << grown;
    }
    sprites().endFrame();
    const host::sdl::SpriteTexture back = sprites().get("stripes", 203.2f, 77.1f);
    ASSERT_EQ(std::make_pair(back.width, back.height), std::make_pair(203, 77));
    ASSERT_NE(back.surface, nullptr);
    sprites().endFrame();
    const host::sdl::SpriteTexture again = sprites().get("stripes", 203.6f, 77.7f);
    EXPECT_EQ(again.serial, back.serial) << "kept while it is drawn";
    ASSERT_NE(again.cached, nullptr);
    SDL_Texture* backTexture = host::sdl::textureToDraw(canvas->renderer(), *again.cached);

    // Both stretched by the renderer onto the canvas, as each frame drew the ladder's.
    SDL_Renderer* renderer = canvas->renderer();
    SDL_SetRenderDrawColor(renderer, 0x3D, 0x2C, 0x4E, 255);
    SDL_RenderClear(renderer);
    for (auto [texture, top] : {std::pair{ladder.texture, 10.0f}, std::pair{backTexture, 200.0f}}) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const SDL_FRect at{10, top, 203.6f, 77.7f};
        SDL_RenderCopyF(renderer, texture, nullptr, &at);
    }
    SDL_RenderFlush(renderer);
    int worst = 0;
    for (int y = 0; y < 77; ++y)
        for (int x = 0; x < 203; ++x)
            worst = std::max(worst, channelGap(pixel(10 + x, 10 + y), pixel(10 + x, 200 + y)));
    EXPECT_LE(worst, 1);
    EXPECT_NE(pixel(10 + 101, 10 + 38), pixel(10 + 50, 10 + 38)) << "the disc shows";
}

TEST_F(SpriteCacheTest, RastersNoLongerDrawnAreKeptWithinTheIdleBudgetTheLatestFirst) {
    addArt("other_bar", kWhiteBar);
    // Each nearly 2 MiB: one idle fits the budget, two do not.
    const auto steadily = [this](const char* name) {
        host::sdl::SpriteTexture t;
        for (int frame = 0; frame < SpriteCache::kSteadyFrames; ++frame) {
            t = sprites().get(name, 1000, 500);
            sprites().endFrame();
        }
        return t;
    };
    const auto first = steadily("white_bar");
    const auto second = steadily("other_bar");
    EXPECT_EQ(sprites().textureCount(), 2u);
    sprites().endFrame();
    EXPECT_EQ(sprites().textureCount(), 1u);
    EXPECT_EQ(sprites().get("other_bar", 1000, 500).serial, second.serial) << "the latest drawn is kept";
    EXPECT_NE(sprites().get("white_bar", 1000, 500).serial, first.serial) << "made again";
}

TEST_F(SpriteCacheTest, TheSizesThatComeBackFirstGetRastersWithinTheSpritesBudgetKeptWhileItSways) {
    // 400 x 400, 625 KiB each: more sizes than the budget holds, more than the idle budget too.
    constexpr std::size_t kEach = 400 * 400 * 4;
    const int fit = static_cast<int>(SpriteCache::kReturnBytes / kEach);
    const int sizes = fit + 2;
    ASSERT_GT(static_cast<std::size_t>(fit) * kEach, SpriteCache::kIdleBytes);
    const auto at = [this](int i) { return sprites().get("white_bar", 400.0f + static_cast<float>(i), 400); };
    std::vector<int> exact, wanted;
    std::vector<std::uint64_t> serials, again;
    for (int i = 0; i < fit; ++i) wanted.push_back(i);
    for (int pass = 0; pass < 4; ++pass)
        for (int i = 0; i < sizes; ++i) {
            const host::sdl::SpriteTexture t = at(i);
            const bool exactSize = t.width == 400 + i && t.height == 400;
            if (pass == 2 && exactSize) exact.push_back(i), serials.push_back(t.serial);
            if (pass == 3 && exactSize) again.push_back(t.serial);
            sprites().endFrame();
        }
    EXPECT_EQ(exact, wanted);
    EXPECT_EQ(again, serials) << "none made again";
}

TEST_F(SpriteCacheTest, AStretchedDrawingIsCoveredBothWays) {
    // Drawn 100 wide but 200 high: the raster must be 400 wide to have 200 rows.
    drawnOnce("white_bar");
    const auto tall = sprites().get("white_bar", 100, 200);
    int w = 0, h = 0;
    SDL_QueryTexture(tall.texture, nullptr, nullptr, &w, &h);
    EXPECT_GE(h, 200);
    EXPECT_GE(w, 400);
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
