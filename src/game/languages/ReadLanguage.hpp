#pragma once
// The game's language loader.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include <string>

#include "host/Component.hpp"
#include "host/Event.hpp"

class ReadLanguage : public host::Component {
public:
    using DelegateReadLanguage = void();

    inline static host::Event<> finishedChange;
    inline static host::Event<> updatedLanguage;

    // Name of the current language; the loader keeps it current once it arrives.
    std::string selectedLanguage;
    const std::string& SelectedLanguage() const { return selectedLanguage; }
};
