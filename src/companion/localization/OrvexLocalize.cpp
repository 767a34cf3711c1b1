/*
 * Resolves the key to its text in the current language and writes that to the Text component on
 * the same element.
 */
#include "companion/localization/OrvexLocalize.hpp"

#include "companion/localization/OrvexLanguage.hpp"
#include "host/Element.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::Localization {

void OrvexLocalize::Localize() {
    std::string text;
    // An empty key skips the lookup and leaves the text empty, so the label is cleared instead of
    // keeping its old text.
    if (!key.empty()) text = sheet.empty() ? OrvexLanguage::Get(key) : OrvexLanguage::Get(key, sheet);
    if (auto* label = element().get<host::Text>()) label->setText(std::move(text));
}

}  // namespace Orvex::Framework::Localization
