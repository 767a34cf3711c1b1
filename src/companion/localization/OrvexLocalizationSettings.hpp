#pragma once
// The localization's configuration, a JSON record among the resources
// ("sheets/OrvexLocalizationSettings").

#include <boost/describe.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "companion/localization/LanguageCode.hpp"

namespace Orvex::Framework::Localization {

struct OrvexLocalizationSettings {
    // Every sheet, in order. The first is the default sheet, and its files decide which
    // languages are available.
    std::vector<std::string> sheetTitles;
    // Whether the first choice follows the device's language.
    bool useSystemLanguagePerDefault = true;
    // Used when the device's language is not chosen.
    std::string defaultLangCode = "EN";

    // The language whose name is the upper-cased text; EN, with an error in the host log, for a
    // text that names none.
    static LanguageCode GetLanguageEnum(std::string_view langCode);
};

BOOST_DESCRIBE_STRUCT(OrvexLocalizationSettings, (), (sheetTitles, useSystemLanguagePerDefault, defaultLangCode))

}  // namespace Orvex::Framework::Localization
