#pragma once
// The colour markup of rich text: <color=#RRGGBB>, <color=#RRGGBBAA> or <color=name> opens a
// coloured stretch, </color> ends the innermost one. Anything that is not well-formed markup
// stays in the text as written, so a stray '<' is never lost.

#include <string>
#include <string_view>
#include <vector>

#include "host/Math.hpp"

namespace host::sdl {

struct TextRun {
    std::string text;
    Color color;
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Runs in order, adjacent runs of one colour merged; the text outside any mark has `base`.
    static std::vector<TextRun> parse(std::string_view text, Color base);
    // Plain text as a single run.
    static std::vector<TextRun> plain(std::string_view text, Color base);
    // "#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "cyan"...); false when it is none.
    static bool colorOf(std::string_view value, Color& out);
};

}  // namespace host::sdl
