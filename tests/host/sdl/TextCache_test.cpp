// Text textures are made once per content and style and reused while shown.

#include "host/sdl/TextCache.hpp"

#include "SdlCanvasFixture.hpp"

namespace sdltest {
namespace {

using host::sdl::TextCache;
using host::sdl::TextKey;

// Checks when the text cache hands back an entry it already has and when it makes a new one. The
// tests ask for texts through the drawer of the fixture's canvas and then read two signs: the
// serial of the returned entry and the counts from made() and size(). Making depends on the key's
// content and style, while letting go depends on endFrame(), which must be called once per frame
// for entries to age. Since made() counts from the start of the test, the order of the get() calls
// matters to the expected totals.
class TextCacheTest : public SdlCanvasFixture {
protected:
    TextCache& texts() { return canvas->drawer().texts(); }
    static TextKey key(std::string text) {
        TextKey k;
        k.text = std::move(text);
        k.pixelSize = 30;
        return k;
    }
};

TEST_F(TextCacheTest, UnchangedTextIsMadeOnceAndReusedFrameAfterFrame) {
    const host::sdl::CachedTexture& first = texts().get(key("Nivel 2"));
    ASSERT_NE(first.surface, nullptr) << "the software renderer keeps pixels to blit, and no texture of them yet";
    EXPECT_EQ(first.texture, nullptr);
    // The serial is copied out, so the later comparisons are against a fixed number and not
    // against the entry itself.
    const std::uint64_t made = first.serial;
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(texts().get(key("Nivel 2")).serial, made);
        texts().endFrame();
    }
    // A plain text's colour and alpha are laid on when drawn: nothing new to make.
    TextKey tinted = key("Nivel 2");
    // Only the colour and the alpha differ from the first key, so the same serial must come back
    // and made() stays at 1.
    tinted.base = host::Color::hex(0xFF0000, 0.5f);
    EXPECT_EQ(texts().get(tinted).serial, made);
    EXPECT_EQ(texts().made(), 1u);
}

TEST_F(TextCacheTest, ADifferentTextOrStyleIsATextureOfItsOwn) {
    const TextKey base = key("Puntos: 10");
    texts().get(base);
    // Seven copies of the base, each then changed in a single field, so a field left out of the
    // key's comparison would show as a lower count: 1 base + 7 variants = 8.
    std::vector<TextKey> variants(7, base);
    variants[0].text = "Puntos: 20";
    variants[1].pixelSize = 31;
    variants[2].bold = true;
    variants[3].boxWidth = 50;
    variants[4].align = host::TextAlign::Left;
    variants[5].rich = true;
    variants[6].inColour = true;
    for (const auto& v : variants) texts().get(v);
    EXPECT_EQ(texts().made(), 8u);
    EXPECT_EQ(texts().size(), 8u);

    // Rich text and text made in colour have their colour as part of what they are.
    for (const std::size_t coloured : {5u, 6u}) {
        TextKey k = variants[coloured];
        k.base = host::Color::hex(0x00FF00);
        texts().get(k);
        // Each of the two keys is asked for twice, in green and then in green at 0.3 alpha. Only
        // the change of colour makes something, so the total goes from 8 to 10 and not to 12.
        k.base.a = 0.3f;  // a fade is still laid on when drawn
        texts().get(k);
    }
    EXPECT_EQ(texts().made(), 10u);
}

TEST_F(TextCacheTest, PlainTextMadeInColourHasItsColourInItsPixels) {
    TextKey red = key("rojo");
    red.inColour = true;
    red.base = host::Color::hex(0xFF0000);
    const auto& made = texts().get(red);
    ASSERT_NE(made.surface, nullptr);
    SDL_Surface* pixels = made.surface;
    ASSERT_EQ(SDL_LockSurface(pixels), 0);  // RLE-coded pixels are readable while locked
    int solid = 0, unlike = 0;
    for (int y = 0; y < pixels->h; ++y)
        for (int x = 0; x < pixels->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            Uint32 value = 0;
            // Rows are stepped by pitch, which may be larger than the width times 4, and the four
            // bytes are copied out so that no unaligned read is made.
            SDL_memcpy(&value, static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch + x * 4, 4);
            SDL_GetRGBA(value, pixels->format, &r, &g, &b, &a);
            // Only fully opaque pixels are judged; the partly transparent ones are left out of
            // both counts.
            if (a == 255) {
                ++solid;
                unlike += r != 255 || g != 0 || b != 0;
            }
        }
    SDL_UnlockSurface(pixels);
    // Without this floor a surface with no opaque pixel at all would pass the colour check below.
    EXPECT_GT(solid, 20);
    EXPECT_EQ(unlike, 0);
}

TEST_F(TextCacheTest, WrappingMakesTheTextTallerAndNarrower) {
    const auto& oneLine = texts().get(key("uno dos tres cuatro"));
    const int w = oneLine.width, h = oneLine.height;
    TextKey wrapped = key("uno dos tres cuatro");
    wrapped.boxWidth = w / 2;
    wrapped.wrap = true;
    const auto& lines = texts().get(wrapped);
    EXPECT_LE(lines.width, w / 2);
    // Half the width needs at least two lines; the 2 pixels are slack for rounding and line
    // spacing.
    EXPECT_GE(lines.height, 2 * h - 2);
}

TEST_F(TextCacheTest, TextNoLongerShownIsLetGo) {
    texts().get(key("gone soon"));
    // "gone soon" is used only before the first frame ends, while "stays" is asked for in each
    // one. After kKeepFrames ends both are still held, and one more frame end drops only the
    // unused one.
    for (std::uint64_t frame = 0; frame < TextCache::kKeepFrames; ++frame) {
        texts().get(key("stays"));
        texts().endFrame();
    }
    EXPECT_EQ(texts().size(), 2u) << "kept for a while after the last use";
    texts().get(key("stays"));
    texts().endFrame();
    EXPECT_EQ(texts().size(), 1u);
    const host::sdl::CachedTexture& empty = texts().get(key(""));
    EXPECT_TRUE(empty.texture == nullptr && empty.surface == nullptr) << "empty text makes nothing";
}

}  // namespace
}  // namespace sdltest
