#pragma once
// The language files' sentences with marks ("Too much {flavor}: ...") filled in, and their lists
// read safely.

#include <span>
#include <string>
#include <utility>
#include <vector>

class TextMarks {
public:
    // Every {name} of `pattern` replaced by its value; other braces stay as they are.
    static std::string Fill(std::string pattern, std::span<const std::pair<const char*, std::string>> values);
    // The list's entry `index`, empty when the list is short.
    static std::string Item(const std::vector<std::string>& list, int index);
};
