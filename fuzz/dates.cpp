// The service's dates ("2026-12-25 01:00:00"): a date read is written in the one format and
// reads back as the same date; anything else is the earliest date.

#include "FuzzSupport.hpp"
#include "companion/managers/ZemApp.hpp"

using Orvex::Framework::Managers::ZemApp;

namespace {

// Digits, then "-MM-DD hh:mm:ss" with two digits each.
bool isWrittenForm(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == 0 || dash == std::string_view::npos || text.size() != dash + 15) return false;
    constexpr std::string_view kShape = "-99-99 99:99:99";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char shape = i < dash ? '9' : kShape[i - dash];
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape == '9' ? !digit : text[i] != shape) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    const ZemApp::DateTime date = ZemApp::PHPStringToDateTime(std::string(input));
    const std::string written = ZemApp::DateTimeToPHPString(date);
    fuzz::expect(isWrittenForm(written), "a date is written out of form: " + written, input);
    fuzz::expect(ZemApp::PHPStringToDateTime(written) == date, "a date written reads back as another: " + written,
                 input);
    return 0;
}
