#include "scenes/parts/GameManagerElement.hpp"

#include <string>

#include "game/core/GameManager.hpp"
#include "game/core/LevelProgress.hpp"
#include "game/flow/ScreenReader.hpp"
#include "game/languages/AvailableLanguage.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"

host::Element& GameManagerElement::Build(host::Host& host) {
    // The language loader picks its language on creation, so that waits for its scene data also
    // when no scene is being built.
    const host::Host::BuildScope scope(host);
    host::Element& element = host.createElement(kName);
    element.add<GameManager>();
    element.add<LevelProgress>();

    // The availability file is read first, so the first language asked for is checked against it.
    element.add<AvailableLanguage>();
    element.add<ScreenReader>();
    auto& language = element.add<ReadLanguage>();
    for (const char* name : kLanguageFiles) {
        language.languageFiles_mobile.push_back(std::string(kLanguageFolder) + name);
        language._languages_Flags.push_back({host.resources().sprite(std::string("flag_") + flagName(name)), 0});
    }
    return element;
}

std::string GameManagerElement::flagName(std::string_view language) {
    std::string lower(language);
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}
