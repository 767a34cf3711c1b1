#pragma once
// Keeps the text label of its element localized: the text of `key` in `sheet` (the default
// sheet when `sheet` is empty), written when enabled, on the first frame and whenever the
// localization loads a language.

#include <optional>
#include <string>

#include "companion/localization/OrvexChangedLanguageListener.hpp"
#include "host/Component.hpp"

namespace Orvex::Framework::Localization {

class OrvexLocalize : public host::Component, public OrvexChangedLanguageListener {
public:
    std::string key;
    std::string sheet;

    void Localize();

    void onEnable() override { Localize(); }
    void onStart() override { Localize(); }
    void OrvexChangedLanguage(std::optional<LanguageCode> /*code*/) override { Localize(); }
};

}  // namespace Orvex::Framework::Localization
