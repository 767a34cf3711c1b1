/*
 * Finds the largest size, from the asked one down to a floor, at which a text fits its box. The
 * text is parsed into runs once, then each try lays those runs out in the font of that size and
 * measures the width of the lines and the extent of their ink. When no size fits, the result is
 * the layout wrapped at the floor size, which may still be larger than the box.
 */
#include "host/sdl/TextFit.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "host/sdl/RichText.hpp"

namespace host::sdl {

namespace {

// The next code point of UTF-8 text; a broken sequence reads as one replacement character.
Uint32 nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    // A bad lead or a cut-off sequence uses up one byte, so the caller's loop moves on and reading
    // resumes at the next byte.
    if (extra < 0 || at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return 0xFFFD;
    }
    // The mask keeps the lead's payload bits: E2 82 AC has two extra bytes, so E2 & 0F gives 2,
    // then 82 and AC bring it to 20AC.
    Uint32 code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return code;
}

struct Ink {
    // Starts inverted, so `any()` is false until a glyph sets both ends.
    int top = INT_MAX, bottom = INT_MIN;  // from each line's top
    bool any() const { return top <= bottom; }
};

Ink inkOf(TTF_Font* font, const TextLine& line) {
    Ink ink;
    const int ascent = TTF_FontAscent(font);
    for (const auto& piece : line.pieces)
        for (std::size_t at = 0; at < piece.text.size();) {
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            if (TTF_GlyphMetrics32(font, nextCodePoint(piece.text, at), &minX, &maxX, &minY, &maxY, &advance) != 0 ||
                maxY <= minY)
                continue;  // a space leaves no ink
            // Glyph metrics count up from the baseline, rows count down from the line's top: with
            // an ascent of 20, a glyph from -4 to 15 covers rows 5 up to, not including, 24.
            ink.top = std::min(ink.top, ascent - maxY);
            ink.bottom = std::max(ink.bottom, ascent - minY);
        }
    return ink;
}

FittedText layOut(FontSet& fonts, const TextKey& key, const std::vector<TextRun>& runs, int pixelSize, bool wrap) {
    FittedText out;
    out.font = fonts.font(pixelSize, key.bold);
    if (!out.font) return out;
    TTF_Font* font = out.font;
    const TextLayout::Measure measure = [font](std::string_view s) {
        int w = 0, h = 0;
        const std::string text(s);
        return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
    };
    out.pixelSize = pixelSize;
    out.lineSkip = TTF_FontLineSkip(font);
    out.lines = TextLayout::lines(runs, wrap ? key.boxWidth : 0, measure);
    int top = INT_MAX, bottom = INT_MIN;
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        out.width = std::max(out.width, out.lines[i].width);
        const Ink ink = inkOf(font, out.lines[i]);
        // A line without ink still counts in the width and in the index, so the lines below it
        // keep their distance.
        if (!ink.any()) continue;
        const int shift = out.lineSkip * static_cast<int>(i);
        top = std::min(top, shift + ink.top);
        bottom = std::max(bottom, shift + ink.bottom);
    }
    if (top <= bottom) {
        out.inkTop = top;
        out.inkHeight = bottom - top;
    }
    out.fits =
        (key.boxWidth <= 0 || out.width <= key.boxWidth) && (key.boxHeight <= 0 || out.inkHeight <= key.boxHeight);
    return out;
}

}  // namespace

int TextFit::floorOf(int pixelSize) {
    const int share = static_cast<int>(std::lround(static_cast<float>(pixelSize) * kFloorShare));
    // A size already below the readable minimum is its own floor, so text is never enlarged and
    // `fit` tries at least one size.
    return std::min(pixelSize, std::max(share, kReadablePixels));
}

FittedText TextFit::fit(FontSet& fonts, const TextKey& key) {
    if (key.text.empty()) return {};
    const Color colour = key.rich || key.inColour ? Color{key.base.r, key.base.g, key.base.b, 1} : Color::white();
    const auto runs = key.rich ? RichText::parse(key.text, colour) : RichText::plain(key.text, colour);
    const int floor = floorOf(key.pixelSize);
    FittedText last;
    for (int size = key.pixelSize; size >= floor; --size) {
        last = layOut(fonts, key, runs, size, key.wrap);
        // A font that fails to load ends the search too; the caller sees it as a null `font`.
        if (!last.font || last.fits) return last;
    }
    // With `wrap` set, the last try was already this layout.
    return key.wrap ? last : layOut(fonts, key, runs, floor, true);
}

}  // namespace host::sdl
