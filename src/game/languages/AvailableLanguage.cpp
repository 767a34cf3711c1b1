/*
 * Starts from a fresh record that offers all six languages and replaces it only when the file
 * parses, so a failed read logs an error and leaves them all on offer.
 */
#include "game/languages/AvailableLanguage.hpp"

#include "companion/utils/OrvexSerialization.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"

using Orvex::Framework::Utils::OrvexSerialization;

void AvailableLanguage::onCreate() {
    _dataAv = _AvailableLanguages{};
    const std::string text = host().resources().loadText(languageAvailables).value_or("");
    if (auto read = OrvexSerialization::TryFromJson<_AvailableLanguages>(text, {.objectOnly = true})) {
        _dataAv = *read;
        return;
    }
    host().log().error("Error reading Available Languages.");
}
