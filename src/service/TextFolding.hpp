#pragma once
// What the service makes of the texts a child types: only well-formed UTF-8 is taken, and user
// names and security answers are compared trimmed and case-folded ("  Luna" is "luna",
// "ÉLODIE" is "élodie"), while the text itself is kept as it came.

#include <string>
#include <string_view>

namespace service {

class TextFolding {
public:
    // Well-formed UTF-8: no stray or overlong bytes, no surrogates, nothing past U+10FFFF.
    static bool isUtf8(std::string_view text);
    // Without the white space at both ends (ASCII, no-break and the other Unicode spaces).
    static std::string trimmed(std::string_view text);
    // Trimmed, then every letter in its lower case (simple Unicode case folding). The text
    // must be UTF-8 (isUtf8).
    static std::string folded(std::string_view text);
};

}  // namespace service
