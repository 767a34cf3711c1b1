#pragma once
// Small language files for tests, each text naming its language ("Spanish options"), so a test
// can tell which file a screen shows; and a language's state reset between two starts.

#include <array>
#include <string>
#include <string_view>

#include "game/core/GameManager.hpp"
#include "game/languages/AvailableLanguage.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"

namespace gametest {

inline constexpr std::array<std::string_view, 6> kLanguages{"Spanish", "English", "Portuguese",
                                                            "French",  "Tzeltal", "Nahuatl"};

inline std::string textOf(std::string_view language, std::string_view what) {
    return std::string(language) + " " + std::string(what);
}

inline std::string welcomeLine(std::string_view language, int line) {
    return textOf(language, "line " + std::to_string(line));
}

inline std::string languageFile(std::string_view language) {
    std::string welcome;
    for (int i = 0; i < 10; ++i) welcome += (i ? ",\"" : "\"") + welcomeLine(language, i) + "\"";
    return "{\"Options\":\"" + textOf(language, "options") + "\",\"Credits\":\"" + textOf(language, "credits") +
           "\",\"CreditsLine\":\"" + textOf(language, "team") + "\",\"Version\":\"" + textOf(language, "version") +
           "\",\"BestScore\":\"" + textOf(language, "best") + "\",\"Welcome\":[" + welcome + "]}";
}

// The six fixtures and an availability file, in place of the shipped files.
inline void useLanguageFixtures(host::Host& host,
                                std::string_view availability = R"({"English":true,"Spanish":true,"Portuguese":true,)"
                                                                R"("French":true,"Nahuatl":true,"Tzeltal":true})") {
    for (const auto language : kLanguages)
        host.resources().addText("languages/" + std::string(language), languageFile(language));
    host.resources().addText(AvailableLanguage::kResource, std::string(availability));
}

// What a new run of the program starts with.
inline void resetLanguageState() {
    ReadLanguage::currentLanguage = ReadLanguage::Languages::NonSelectable;
    ReadLanguage::language = ReadLanguage::Languages::English;
    AvailableLanguage::_dataAv = {};
    GameManager::Language = {};
}

}  // namespace gametest
