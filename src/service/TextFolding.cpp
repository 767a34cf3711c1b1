/*
 * Checks, trims and lower-cases UTF-8 text one code point at a time. A single strict decoder
 * serves every operation: isUtf8 walks the text with it and answers false at the first bad
 * sequence, while trimmed and folded go through decodeAll, which throws std::invalid_argument on
 * the same text, so text of unknown origin has to pass isUtf8 first. Folding trims, decodes what
 * is left, lower-cases each code point through a locale made once for the process, and encodes it
 * again.
 */
#include "service/TextFolding.hpp"

#include <locale.h>
#include <wctype.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace service {

namespace {

struct Decoded {
    char32_t point;
    std::size_t size;
};

// The code point at the start of `text`, none when the bytes there are not UTF-8.
std::optional<Decoded> decode(std::string_view text) {
    // Read as unsigned char: where plain char is signed, a byte such as 0xC3 would be negative and
    // pass for ASCII below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The text must not be empty; the callers' loops see to it by stopping at text.size().
    const unsigned char first = byte(0);
    if (first < 0x80) return Decoded{first, 1};
    std::size_t size = 0;
    char32_t point = 0;
    // The smallest code point that needs this many bytes. C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t least = 0;
    if ((first & 0xE0) == 0xC0) {
        size = 2, point = first & 0x1F, least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        size = 3, point = first & 0x0F, least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        size = 4, point = first & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < size) return std::nullopt;
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: C3 89 starts with 3, then (3 << 6) | 9 gives 0xC9,
        // "É".
        point = (point << 6) | (byte(i) & 0x3F);
    }
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    return Decoded{point, size};
}

void encode(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

std::vector<Decoded> decodeAll(std::string_view text) {
    std::vector<Decoded> points;
    for (std::size_t at = 0; at < text.size();) {
        const auto next = decode(text.substr(at));
        if (!next) throw std::invalid_argument("not UTF-8");
        points.push_back(*next);
        at += next->size;
    }
    return points;
}

bool isSpace(char32_t c) {
    switch (c) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0xFEFF: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

// The C library's Unicode letter cases; every Debian has this locale built in.
locale_t unicodeCases() {
    // Made on first use and kept until the process ends. A throw leaves the static unset, so the
    // next call tries again.
    static const locale_t cases = [] {
        const locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
        if (!made) throw std::runtime_error("the C.UTF-8 locale is missing");
        return made;
    }();
    return cases;
}

}  // namespace

bool TextFolding::isUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto next = decode(text.substr(at));
        if (!next) return false;
        at += next->size;
    }
    return true;
}

std::string TextFolding::trimmed(std::string_view text) {
    const std::vector<Decoded> points = decodeAll(text);
    std::size_t begin = 0, end = points.size();
    // Spaces are counted in code points but cut in bytes: a no-break space is one point and two
    // bytes.
    std::size_t beginByte = 0, endByte = text.size();
    while (begin < end && isSpace(points[begin].point)) beginByte += points[begin++].size;
    while (end > begin && isSpace(points[end - 1].point)) endByte -= points[--end].size;
    return std::string(text.substr(beginByte, endByte - beginByte));
}

std::string TextFolding::folded(std::string_view text) {
    const std::string kept = trimmed(text);
    std::string out;
    // A first guess, not a limit: U+023A takes two bytes, its lower case U+2C65 three.
    out.reserve(kept.size());
    for (const Decoded& d : decodeAll(kept))
        encode(out, static_cast<char32_t>(towlower_l(static_cast<wint_t>(d.point), unicodeCases())));
    return out;
}

}  // namespace service
