/*
 * Turns Markdown into plain text in two passes. The first goes line by line and gathers blocks,
 * with an empty string standing for a gap; the second joins them, with a blank line at a gap and a
 * plain line break elsewhere. Inline marks are resolved as each line is added to its block.
 */
#include "service/MarkdownText.hpp"

#include <vector>

namespace service {

namespace {

std::string_view stripped(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    // Without this, a blank line would pass npos to substr, which throws.
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Emphasis marks dropped, [text](address) as "text (address)".
std::string inlinePlain(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a doubled mark goes; a single one stays, so a_b keeps its underscore.
        if ((text[i] == '*' || text[i] == '_') && i + 1 < text.size() && text[i + 1] == text[i]) {
            ++i;
            continue;
        }
        if (text[i] == '[') {
            const auto close = text.find("](", i);
            const auto end = close == std::string_view::npos ? close : text.find(')', close);
            // "[Terms](/terms)" becomes "Terms (/terms)". A bracket that starts no complete link
            // is copied as it stands.
            if (end != std::string_view::npos) {
                out += inlinePlain(text.substr(i + 1, close - i - 1));
                out += " (";
                out += text.substr(close + 2, end - close - 2);
                out += ')';
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string MarkdownText::plain(std::string_view markdown) {
    std::vector<std::string> blocks;  // each a heading, a list item or a paragraph
    // True only while the last block is real text, so the append to blocks.back() never meets an
    // empty vector or a gap.
    bool open = false;                // the last block is a paragraph or item still taking lines
    while (!markdown.empty()) {
        const auto eol = markdown.find('\n');
        const std::string_view line = stripped(markdown.substr(0, eol));
        markdown = eol == std::string_view::npos ? std::string_view{} : markdown.substr(eol + 1);
        if (line.empty()) {
            if (open) blocks.emplace_back();  // a blank line ends the block: an empty one marks the gap
            open = false;
            continue;
        }
        if (line.front() == '#') {
            const auto words = line.find_first_not_of('#');
            // A line of # alone has no words: substr from its size yields an empty block, which
            // counts as a gap.
            blocks.push_back(inlinePlain(stripped(line.substr(words == std::string_view::npos ? line.size() : words))));
            blocks.emplace_back();
            open = false;
        } else if (line.size() > 1 && (line[0] == '-' || line[0] == '*') && line[1] == ' ') {
            blocks.push_back("• " + inlinePlain(stripped(line.substr(2))));
            open = true;
        } else if (open) {
            blocks.back() += ' ' + inlinePlain(line);
        } else {
            blocks.push_back(inlinePlain(line));
            open = true;
        }
    }
    std::string out;
    bool gap = false;
    for (const std::string& block : blocks) {
        if (block.empty()) {
            // Gaps before the first text are dropped, several in a row count once, and one at the
            // end writes nothing.
            gap = !out.empty();
            continue;
        }
        if (!out.empty()) out += gap ? "\n\n" : "\n";
        out += block;
        gap = false;
    }
    return out;
}

}  // namespace service
