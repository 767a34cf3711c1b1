#pragma once
// Whole numbers in the texts the service and the player write: white space around, an optional
// sign, decimal digits, within 32 bits (64 for the long reading). Anything else is no number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Orvex::Framework::Utils {

std::optional<int> ReadWholeNumber(std::string_view text);
std::optional<std::int64_t> ReadLongWholeNumber(std::string_view text);

}  // namespace Orvex::Framework::Utils
