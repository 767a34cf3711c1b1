/*
 * Reads a trimmed decimal integer, one template serving both widths, and gives none unless the
 * whole remaining text is a number that fits.
 */
#include "companion/protocol/WholeNumber.hpp"

#include <charconv>

namespace Orvex::Framework::Utils {

namespace {

template <class T>
std::optional<T> readWhole(std::string_view s) {
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    s = s.substr(first, s.find_last_not_of(kSpace) - first + 1);
    // from_chars accepts a minus but no plus, so the plus is taken off by hand.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return std::nullopt;  // "+-1" has two signs
    }
    T value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Refuses "12a", where parsing stops early, and 2147483648 for an int, which overflows.
    if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> ReadWholeNumber(std::string_view text) { return readWhole<int>(text); }

std::optional<std::int64_t> ReadLongWholeNumber(std::string_view text) { return readWhole<std::int64_t>(text); }

}  // namespace Orvex::Framework::Utils
