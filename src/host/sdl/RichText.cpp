/*
 * Text becomes coloured runs in one pass: parse finds each '<' and the next '>', asks colorOf
 * whether the tag names a colour, and keeps the open colours on a stack whose top colours the text
 * that follows. All text enters the runs through append, which is what keeps them merged and free
 * of empty ones.
 */
#include "host/sdl/RichText.hpp"

#include <array>

namespace host::sdl {

namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// Names are compared exactly, so "Red" is not found.
constexpr std::array<NamedColor, 14> kNames{{{"black", 0x000000},
                                             {"blue", 0x0000FF},
                                             {"brown", 0xA52A2A},
                                             {"cyan", 0x00FFFF},
                                             {"gray", 0x808080},
                                             {"green", 0x008000},
                                             {"grey", 0x808080},
                                             {"lime", 0x00FF00},
                                             {"magenta", 0xFF00FF},
                                             {"orange", 0xFFA500},
                                             {"purple", 0x800080},
                                             {"red", 0xFF0000},
                                             {"white", 0xFFFFFF},
                                             {"yellow", 0xFFFF00}}};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The digits are read before their number is checked. A longer string wraps the unsigned value
// harmlessly, as its size is then refused; out is written only on success.
bool hexColor(std::string_view digits, Color& out) {
    unsigned value = 0;
    for (char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned>(d);
    }
    const auto channel = [](unsigned v) { return static_cast<float>(v) / 255.0f; };
    switch (digits.size()) {
        // Times 17 doubles a hex digit: 8 becomes 136, which is 0x88, and F becomes 255.
        case 3:
            out = {channel(((value >> 8) & 0xF) * 17), channel(((value >> 4) & 0xF) * 17), channel((value & 0xF) * 17),
                   1};
            return true;
        case 6: out = Color::hex(value); return true;
        // For FF000080 the shift leaves FF0000 as the colour, and the low byte gives an alpha of
        // 128 / 255, about 0.5.
        case 8: out = Color::hex(value >> 8, channel(value & 0xFF)); return true;
        default: return false;
    }
}

void append(std::vector<TextRun>& runs, std::string_view text, Color color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), color});
}

}  // namespace

bool RichText::colorOf(std::string_view value, Color& out) {
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.starts_with('#')) return hexColor(value.substr(1), out);
    for (const auto& named : kNames)
        if (named.name == value) {
            out = Color::hex(named.rgb);
            return true;
        }
    return false;
}

std::vector<TextRun> RichText::plain(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    append(runs, text, base);
    return runs;
}

std::vector<TextRun> RichText::parse(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> open;
    const auto current = [&] { return open.empty() ? base : open.back(); };
    // Everything before this position is already in the runs.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t lt = text.find('<', at);
        if (lt == std::string_view::npos) break;
        const std::size_t gt = text.find('>', lt);
        if (gt == std::string_view::npos) break;
        const std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        Color color;
        bool markup = false;
        if (tag.starts_with("color=") && colorOf(tag.substr(6), color)) {
            // The text before the tag is added first, while the outer colour is still the current
            // one.
            append(runs, text.substr(at, lt - at), current());
            // A colour's own alpha still fades with the text.
            color.a *= base.a;
            open.push_back(color);
            markup = true;
        } else if (tag == "/color" && !open.empty()) {
            append(runs, text.substr(at, lt - at), current());
            open.pop_back();
            markup = true;
        }
        if (markup) {
            at = gt + 1;
        } else {
            // Only the '<' is passed over, so a real tag before the same '>' is still found. In
            // "a<b<color=red>c" the first try takes "b<color=red" as the tag and adds just "a<";
            // the next finds the colour, and "c" turns red.
            append(runs, text.substr(at, lt + 1 - at), current());
            at = lt + 1;
        }
    }
    // The rest, including an unclosed '<', takes the innermost colour still open.
    append(runs, text.substr(at), current());
    return runs;
}

}  // namespace host::sdl
