#pragma once
// Whole numbers in the texts the service and the player write: white space around, an optional
// sign, decimal digits, within 32 bits. Anything else is no number.

#include <optional>
#include <string_view>

namespace Orvex::Framework::Utils {

std::optional<int> ReadWholeNumber(std::string_view text);

}  // namespace Orvex::Framework::Utils
