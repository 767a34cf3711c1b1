// The localization's XML sheets: a sheet read is written back as XML and read to the same
// texts (each decoded once more, as the reader decodes entities after the XML parser).

#include <map>

#include "FuzzSupport.hpp"
#include "companion/localization/OrvexLanguage.hpp"
#include "companion/localization/StringExtensions.hpp"

using Orvex::Framework::Localization::OrvexLanguage;
using Orvex::Framework::Localization::StringExtensions;

namespace {

void appendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

// The parser turns white space in attributes into spaces and line ends into '\n', and stops a
// text at NUL: only texts without control characters come back byte for byte.
bool plain(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    std::string error;
    const auto sheet = OrvexLanguage::ReadSheet(input, error);
    fuzz::expect(sheet.has_value() == error.empty(), "a sheet was refused without a reason, or read with one", input);
    if (!sheet) return 0;

    std::string xml = "<sheet>";
    OrvexLanguage::EntrySheet expected;
    for (const auto& [key, text] : *sheet) {
        if (!plain(key) || !plain(text)) return 0;
        xml += "<entry key=\"";
        appendEscaped(xml, key);
        xml += "\">";
        appendEscaped(xml, text);
        xml += "</entry>";
        expected.emplace(key, StringExtensions::UnescapeXML(text));
    }
    xml += "</sheet>";
    std::string againError;
    const auto again = OrvexLanguage::ReadSheet(xml, againError);
    fuzz::expect(again.has_value(), "a written sheet is refused: " + againError, input);
    fuzz::expect(*again == expected, "a sheet written and read again has other texts: " + xml, input);
    return 0;
}
