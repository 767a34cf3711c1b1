#pragma once
// The terms and the privacy notice are written as Markdown; the client's panel shows plain
// text. Headings keep their words, list items start with a bullet, emphasis marks go, a link
// is its text and its address, and the lines of a paragraph join into one.

#include <string>
#include <string_view>

namespace service {

class MarkdownText {
public:
    static std::string plain(std::string_view markdown);
};

}  // namespace service
