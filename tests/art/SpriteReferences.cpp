#include "SpriteReferences.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

namespace art {
namespace {

bool isSpriteLike(const std::string& s) {
    static const std::regex kName(R"(^[a-z][a-z0-9_]*$)");
    return std::regex_match(s, kName);
}

// The tail of a name: snake_case with an underscore, such as "_normal" or "_face".
bool isSuffixLike(const std::string& s) {
    static const std::regex kTail(R"(^[a-z0-9_]*_[a-z0-9_]*$)");
    return std::regex_match(s, kTail);
}

// Whether the literal at `quote` follows a `+`, so a chain that did not start with a name of
// its own runs through it.
bool continuesChain(std::string_view code, std::size_t quote) {
    std::size_t at = quote;
    while (at > 0 && std::isspace(static_cast<unsigned char>(code[at - 1]))) --at;
    return at > 0 && code[at - 1] == '+';
}

std::size_t skipSpace(std::string_view code, std::size_t at) {
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at]))) ++at;
    return at;
}

// The end of the literal whose opening quote is at `at`, just past its closing quote.
std::size_t literalEnd(std::string_view code, std::size_t at) {
    const char quote = code[at];
    for (++at; at < code.size() && code[at] != quote; ++at)
        if (code[at] == '\\') ++at;
    return std::min(at + 1, code.size());
}

// Skips one operand of a `+` chain that is not a literal, such as std::to_string(k) or a name.
std::size_t skipOperand(std::string_view code, std::size_t at) {
    int depth = 0;
    while (at < code.size()) {
        const char c = code[at];
        if (c == '"' || c == '\'') {
            at = literalEnd(code, at);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) break;
            --depth;
        }
        if (depth == 0 && (c == '+' || c == ',' || c == ';')) break;
        ++at;
    }
    return at;
}

struct Chain {
    std::string name;
    std::size_t end;
};

// The name a literal starts: the literal alone, or the pattern of the `+` chain it begins. The
// literal may sit in a std::string(...) of its own before the chain.
Chain nameStartedAt(std::string_view code, std::size_t quote, const std::string& first) {
    std::string name = first;
    std::size_t at = skipSpace(code, literalEnd(code, quote));
    if (at < code.size() && code[at] == ')') {
        const std::size_t after = skipSpace(code, at + 1);
        if (after < code.size() && code[after] == '+') at = after;
    }
    while (at < code.size() && code[at] == '+') {
        at = skipSpace(code, at + 1);
        if (at < code.size() && code[at] == '"') {
            const std::size_t end = literalEnd(code, at);
            name += std::string(code.substr(at + 1, end - at - 2));
            at = end;
        } else {
            // a number written out stands for digits only; any other part for anything
            const char part = code.substr(at).starts_with("std::to_string(") ? '#' : '*';
            if (name.empty() || name.back() != part) name += part;
            at = skipOperand(code, at);
        }
        at = skipSpace(code, at);
    }
    return {name, at};
}

bool follows(std::string_view code, std::size_t quote, const std::regex& before) {
    const std::size_t from = quote > 160 ? quote - 160 : 0;
    const std::string text(code.substr(from, quote - from));
    return std::regex_search(text, before);
}

bool inSpritePosition(std::string_view code, std::size_t quote) {
    // A first argument without quotes or parentheses keeps element names such as
    // picture(place(e, "Avatar", ...), "icon_player") out of the sprite position.
    static const std::regex kBefore(
        R"re((?:\bsprite\(|\bSprite\{|\bpicture\(\s*[^"();,]*,)\s*(?:std::string\(\s*)?$)re");
    return follows(code, quote, kBefore);
}

// Clip names ("enter_customer" + k) are snake_case too, but name animations, not pictures.
bool namesAnimation(std::string_view code, std::size_t quote) {
    static const std::regex kBefore(R"re((?:\bAnimationClip(?:\s+\w+)?\s*[({]|\bplay\w*\()\s*$)re");
    return follows(code, quote, kBefore);
}

}  // namespace

std::string SpriteReferences::withoutComments(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        if (c == '"' || c == '\'') {
            // copied whole, so a "//" inside a literal stays
            const std::size_t end = literalEnd(source, i);
            out += source.substr(i, end - i);
            i = end - 1;
        } else if (c == '/' && next == '/') {
            while (i < source.size() && source[i] != '\n') ++i;
            out += '\n';
        } else if (c == '/' && next == '*') {
            const auto end = source.find("*/", i + 2);
            i = end == std::string_view::npos ? source.size() : end + 1;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> SpriteReferences::scan(std::string_view source) {
    const std::string code = withoutComments(source);
    std::vector<std::string> out;
    for (std::size_t at = 0; at < code.size();) {
        if (code[at] == '\'') {
            at = literalEnd(code, at);
            continue;
        }
        if (code[at] != '"') {
            ++at;
            continue;
        }
        std::size_t end = literalEnd(code, at);
        const std::string text = code.substr(at + 1, end - at - 2);
        if (continuesChain(code, at) && isSuffixLike(text)) {
            // look + "_normal": the chain began with a name held elsewhere
            const auto [name, chainEnd] = nameStartedAt(code, at, text);
            end = std::max(end, chainEnd);
            if (std::find(out.begin(), out.end(), "*" + name) == out.end()) out.push_back("*" + name);
        } else if (isSpriteLike(text)) {
            // the later literals of a chain are parts of this name, not names of their own
            const auto [name, chainEnd] = nameStartedAt(code, at, text);
            end = std::max(end, chainEnd);
            const bool snakeCase = name.find('_') != std::string::npos && !namesAnimation(code, at);
            if ((snakeCase || inSpritePosition(code, at)) && std::find(out.begin(), out.end(), name) == out.end())
                out.push_back(name);
        }
        at = end;
    }
    return out;
}

}  // namespace art
