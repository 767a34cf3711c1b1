// Text textures are made once per content and style and reused while shown.

#include "host/sdl/TextCache.hpp"

#include "SdlCanvasFixture.hpp"

namespace sdltest {
namespace {

using host::sdl::TextCache;
using host::sdl::TextKey;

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
    const SDL_Texture* first = texts().get(key("Nivel 2")).texture;
    ASSERT_NE(first, nullptr);
    for (int frame = 0; frame < 10; ++frame) {
        EXPECT_EQ(texts().get(key("Nivel 2")).texture, first);
        texts().endFrame();
    }
    // A plain text's colour and alpha are laid on when drawn: nothing new to make.
    TextKey tinted = key("Nivel 2");
    tinted.base = host::Color::hex(0xFF0000, 0.5f);
    EXPECT_EQ(texts().get(tinted).texture, first);
    EXPECT_EQ(texts().made(), 1u);
}

TEST_F(TextCacheTest, ADifferentTextOrStyleIsATextureOfItsOwn) {
    const TextKey base = key("Puntos: 10");
    texts().get(base);
    std::vector<TextKey> variants(6, base);
    variants[0].text = "Puntos: 20";
    variants[1].pixelSize = 31;
    variants[2].bold = true;
    variants[3].wrapWidth = 50;
    variants[4].align = host::TextAlign::Left;
    variants[5].rich = true;
    for (const auto& v : variants) texts().get(v);
    EXPECT_EQ(texts().made(), 7u);
    EXPECT_EQ(texts().size(), 7u);

    // Rich text is made in its colours, so its own colour is part of what it is.
    TextKey rich = variants[5];
    rich.base = host::Color::hex(0x00FF00);
    texts().get(rich);
    rich.base.a = 0.3f;  // a fade is still laid on when drawn
    texts().get(rich);
    EXPECT_EQ(texts().made(), 8u);
}

TEST_F(TextCacheTest, WrappingMakesTheTextTallerAndNarrower) {
    const auto& oneLine = texts().get(key("uno dos tres cuatro"));
    const int w = oneLine.width, h = oneLine.height;
    TextKey wrapped = key("uno dos tres cuatro");
    wrapped.wrapWidth = w / 2;
    const auto& lines = texts().get(wrapped);
    EXPECT_LE(lines.width, w / 2);
    EXPECT_GE(lines.height, 2 * h - 2);
}

TEST_F(TextCacheTest, TextNoLongerShownIsLetGo) {
    texts().get(key("gone soon"));
    for (std::uint64_t frame = 0; frame < TextCache::kKeepFrames; ++frame) {
        texts().get(key("stays"));
        texts().endFrame();
    }
    EXPECT_EQ(texts().size(), 2u) << "kept for a while after the last use";
    texts().get(key("stays"));
    texts().endFrame();
    EXPECT_EQ(texts().size(), 1u);
    EXPECT_EQ(texts().get(key("")).texture, nullptr) << "empty text makes nothing";
}

}  // namespace
}  // namespace sdltest
