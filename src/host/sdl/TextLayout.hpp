#pragma once
// Lays coloured runs of text out in lines: breaks at '\n', and, given a width, between words
// (a word wider than the width keeps a line of its own). The spaces where a line breaks are
// dropped; a piece is a stretch of one colour within a line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/sdl/RichText.hpp"

namespace host::sdl {

struct TextPiece {
    std::string text;
    Color color;
    int width = 0;
};

struct TextLine {
    std::vector<TextPiece> pieces;
    int width = 0;
};

class TextLayout {
public:
    // Pixel width of a stretch of UTF-8 text in the font being laid out.
    using Measure = std::function<int(std::string_view)>;
    // No wrapping when `wrapWidth` is 0.
    static std::vector<TextLine> lines(const std::vector<TextRun>& runs, int wrapWidth, const Measure& measure);
};

}  // namespace host::sdl
