#pragma once
// A component that hears the "OrvexChangedLanguage" scene message, sent to every component of
// the active elements after the localization has loaded a language.

#include <optional>

#include "companion/localization/LanguageCode.hpp"

namespace Orvex::Framework::Localization {

class OrvexChangedLanguageListener {
public:
    virtual ~OrvexChangedLanguageListener() = default;
    // The new language; none when the message was sent with a wrong number of arguments.
    virtual void OrvexChangedLanguage(std::optional<LanguageCode> code) = 0;
};

}  // namespace Orvex::Framework::Localization
