#pragma once
// Text helpers of the localization.

#include <string>
#include <string_view>

namespace Orvex::Framework::Localization {

class StringExtensions {
public:
    // Decodes the five XML entity names, each replaced over the whole text in the order
    // &apos; &quot; &gt; &lt; &amp;. Ampersand last, so "&amp;lt;" becomes "&lt;": a sheet
    // that escapes a text twice gets it back exactly once decoded by this step.
    static std::string UnescapeXML(std::string_view s);
};

}  // namespace Orvex::Framework::Localization
