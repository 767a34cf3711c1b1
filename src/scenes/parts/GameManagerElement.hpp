#pragma once
// The "GameManager" element: the game controller with the star bonus of the level table played,
// the table and the player's record with it (LevelProgress), the availability of the languages and the game's language
// loader with its six files and flags. The intro scene adds the start-up bridges; tests of a single scene build it on
// its own.

#include <array>
#include <string>
#include <string_view>

namespace host {
class Element;
class Host;
}  // namespace host

class GameManagerElement {
public:
    static constexpr const char* kName = "GameManager";
    // The language files, "languages/<Language>", in ReadLanguage::Languages order.
    static constexpr const char* kLanguageFolder = "languages/";
    static constexpr std::array<const char*, 6> kLanguageFiles{"Spanish", "English", "Portuguese",
                                                               "French",  "Tzeltal", "Nahuatl"};

    static host::Element& Build(host::Host& host);
    // A language's flag sprite suffix: "flag_" + flagName("Spanish") is "flag_spanish".
    static std::string flagName(std::string_view language);
};
