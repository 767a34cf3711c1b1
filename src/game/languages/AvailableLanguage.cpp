#include "game/languages/AvailableLanguage.hpp"

#include "companion/utils/OrvexSerialization.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"

using Orvex::Framework::Utils::JsonValue;
using Orvex::Framework::Utils::OrvexSerialization;

void AvailableLanguage::onCreate() {
    _dataAv = _AvailableLanguages{};
    const std::string text = host().resources().loadText(languageAvailables).value_or("");
    try {
        // The reader forgives a text that is JSON but no object; the file must be one.
        if (OrvexSerialization::parse(text).kind == JsonValue::Kind::Object) {
            if (auto read = OrvexSerialization::FromJson<_AvailableLanguages>(text)) {
                _dataAv = *read;
                return;
            }
        }
    } catch (const OrvexSerialization::Error&) {
    }
    host().log().error("Error reading Available Languages.");
}
