/*
 * Turns language text from the configuration, the device culture or a caller into a LanguageCode,
 * using the position of its name in the shared table.
 */
#include "companion/localization/OrvexLocalizationSettings.hpp"

#include <algorithm>

#include "host/Host.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::Localization {

LanguageCode OrvexLocalizationSettings::GetLanguageEnum(std::string_view langCode) {
    std::string upper(langCode);
    // Changes ASCII letters alone, whatever the locale: "pt_br" becomes "PT_BR", found at 148.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    const auto found = std::find(kLanguageCodeNames.begin(), kLanguageCodeNames.end(), upper);
    if (found != kLanguageCodeNames.end()) return static_cast<LanguageCode>(found - kLanguageCodeNames.begin());
    if (auto* h = host::Host::current()) h->log().error("ERORR: There is no language: [" + upper + "]");
    return LanguageCode::EN;
}

}  // namespace Orvex::Framework::Localization
