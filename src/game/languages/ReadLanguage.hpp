#pragma once
// The game's language loader, on the surviving "GameManager" element: picks the language at start
// (the stored choice, else the device's), reads its file into GameManager::Language, stores the
// choice under "language" and keeps the menu's flags showing which language is current.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LanguageManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Sprite.hpp"

namespace host {
class Button;
}

class ReadLanguage : public host::Component {
public:
    using DelegateReadLanguage = void();

    enum class Languages {
        Spanish = 0,
        English = 1,
        Portuguese = 2,
        French = 3,
        Tzeltal = 4,
        Nahuatl = 5,
        NonSelectable = 6,
    };
    static constexpr int kLanguageCount = 6;
    static constexpr const char* kSettingKey = "language";

    // A language's flag. The button lives in the menu scene, so it is held by element id and is
    // "found" only while that element lives.
    struct LanguagesFlag {
        host::Sprite LanguagesSprite;
        std::uint64_t FlagButton = 0;
    };

    inline static host::Event<> finishedChange;
    inline static host::Event<> updatedLanguage;

    inline static Languages currentLanguage = Languages::NonSelectable;
    inline static Languages language = Languages::English;

    LanguageManager LanguageRead;
    std::vector<std::string> languageFiles_mobile;  // scene data: text resources in Languages order
    std::vector<LanguagesFlag> _languages_Flags;    // scene data: the sprites in Languages order
    std::string selectedLanguage;

    // The name of a language as settings and saves write it ("Spanish").
    static std::string_view NameOf(Languages value);
    static std::optional<Languages> FromName(std::string_view name);
    // The flag entry's button while it lives.
    host::Button* flagButton(std::size_t index) const;

    const std::string& SelectedLanguage();
    void SelectedLanguage(const std::string& name);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void selectLanguage();
    void ActivateFlagsButtons();
    void UpdateFlags();
    // False, and LanguageRead unchanged, for a text that is no language file.
    bool deserializeTextData(const std::string& json);
    void UpdateStrings();
};
