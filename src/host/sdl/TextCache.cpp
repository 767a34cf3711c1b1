/*
 * Turns a text key into pixels and keeps the result, so a later draw with an equal key only looks
 * it up. On a miss the text is fitted to its box, its pieces are drawn line by line on a clear
 * canvas as tall as the ink alone, and the canvas becomes a surface or a texture, depending on the
 * renderer. Key equality and hash must agree on which fields count, or a kept text would not be
 * found again.
 */
#include "host/sdl/TextCache.hpp"

#include <algorithm>
#include <functional>
#include <memory>

#include "host/sdl/ColorBytes.hpp"
#include "host/sdl/SurfaceTexture.hpp"
#include "host/sdl/TextFit.hpp"

namespace host::sdl {

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Color opaque(Color c) {
    c.a = 1;
    return c;
}

}  // namespace

// Plain white text ignores `base`, so one entry serves a label in red and then in blue.
bool TextKey::operator==(const TextKey& o) const {
    return text == o.text && pixelSize == o.pixelSize && bold == o.bold && align == o.align && boxWidth == o.boxWidth &&
           boxHeight == o.boxHeight && wrap == o.wrap && rich == o.rich && inColour == o.inColour &&
           (!(rich || inColour) || opaque(base) == opaque(o.base));
}

// `base` stays out of the hash, as equal plain keys may differ in it; texts differing in colour
// alone collide and equality separates them.
std::size_t TextKeyHash::operator()(const TextKey& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(key.pixelSize));
    mix(static_cast<std::size_t>(key.boxWidth));
    mix(static_cast<std::size_t>(key.boxHeight));
    mix(static_cast<std::size_t>(key.align) * 16 + (key.wrap ? 8u : 0u) + (key.inColour ? 4u : 0u) +
        (key.bold ? 2u : 0u) + (key.rich ? 1u : 0u));
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts)
    : renderer_(renderer), software_(isSoftware(renderer)), fonts_(fonts) {}

CachedTexture& TextCache::get(const TextKey& key) {
    if (CachedTexture* found = cache_.find(key)) return *found;
    return cache_.insert(key, make(key));
}

CachedTexture TextCache::make(const TextKey& key) {
    const FittedText fitted = TextFit::fit(fonts_, key);
    const int width = fitted.width, height = fitted.inkHeight;
    if (!fitted.font || width == 0 || height == 0) return {};
    TTF_Font* font = fitted.font;
    const auto& lines = fitted.lines;
    const int skip = fitted.lineSkip;

    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    if (!canvas) return {};
    SDL_FillRect(canvas.get(), nullptr, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        int x = key.align == TextAlign::Left    ? 0
                : key.align == TextAlign::Right ? width - line.width
                                                : (width - line.width) / 2;
        for (const auto& piece : line.pieces) {
            SurfacePtr glyphs(TTF_RenderUTF8_Blended(font, piece.text.c_str(), toSdlColor(piece.color)),
                              SDL_FreeSurface);
            if (glyphs) {
                // Copied, not blended: the canvas is clear there and pieces never overlap.
                SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
                // Taking off `inkTop` puts the first ink on row 0: with an `inkTop` of 5 and a
                // skip of 30, the lines land at -5 and 25, and the blit clips the rows above.
                SDL_Rect at{x, skip * static_cast<int>(i) - fitted.inkTop, glyphs->w, glyphs->h};
                SDL_BlitSurface(glyphs.get(), nullptr, canvas.get(), &at);
            }
            // Advances even when rendering failed, so later pieces keep their places.
            x += piece.width;
        }
    }
    CachedTexture made{nullptr, width, height};
    if (software_)
        made.surface = readyToBlit(canvas.release(), false);
    else
        made.texture = textureOf(renderer_, canvas.get());
    if (!made.surface && !made.texture) return {};
    ++made_;
    return made;
}

}  // namespace host::sdl
