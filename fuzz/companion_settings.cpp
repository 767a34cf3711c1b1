// The companion's configuration (assets/companion.json) and the localization's settings record.

#include "FuzzSupport.hpp"
#include "companion/localization/OrvexLocalizationSettings.hpp"
#include "companion/managers/ZemAppConfig.hpp"

using Orvex::Framework::Localization::OrvexLocalizationSettings;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Utils::OrvexSerialization;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    // The configuration's own reader refuses without throwing, where the record reader throws.
    fuzz::expect(ZemAppConfig::FromJson(input).has_value() == fuzz::checkRecord<ZemAppConfig>(input).has_value(),
                 "the configuration reader and the record reader disagree", input);
    if (const auto settings = fuzz::checkRecord<OrvexLocalizationSettings>(input))
        OrvexLocalizationSettings::GetLanguageEnum(settings->defaultLangCode);
    return 0;
}
