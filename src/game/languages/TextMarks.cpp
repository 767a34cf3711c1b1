/*
 * Replaces marks by plain text search and reads list entries with a bounds check, keeping no state
 * between calls.
 */
#include "game/languages/TextMarks.hpp"

#include <cstddef>

std::string TextMarks::Fill(std::string pattern, std::span<const std::pair<const char*, std::string>> values) {
    for (const auto& [name, value] : values) {
        const std::string mark = std::string("{") + name + "}";
        // The search resumes after the inserted value, so a value containing its own mark cannot
        // loop forever.
        for (std::size_t at = pattern.find(mark); at != std::string::npos; at = pattern.find(mark, at + value.size()))
            pattern.replace(at, mark.size(), value);
    }
    return pattern;
}

std::string TextMarks::Item(const std::vector<std::string>& list, int index) {
    const auto at = static_cast<std::size_t>(index);
    return index >= 0 && at < list.size() ? list[at] : std::string();
}
