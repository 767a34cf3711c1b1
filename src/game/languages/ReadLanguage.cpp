/*
 * Loads the texts of one language, hands them to GameManager and remembers the choice. The field
 * language holds the request and currentLanguage the one whose texts are in use; selectLanguage
 * brings the second into line with the first, and saves it only after the file was read. Requests
 * come from the stored or system language at creation, or from ChangeLanguage through its event.
 * The element is kept across scenes, so flag buttons are held by element id and looked up again
 * for use.
 */
#include "game/languages/ReadLanguage.hpp"

#include <array>

#include "companion/utils/OrvexSerialization.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/MainMenu.hpp"
#include "game/languages/AvailableLanguage.hpp"
#include "game/languages/ChangeLanguage.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Resources.hpp"
#include "host/Settings.hpp"

using Orvex::Framework::Utils::OrvexSerialization;

namespace {

// Indexed by the enum's value, so the order here has to match it; the names are also what is saved
// in the settings and matched by FromName.
constexpr std::array<std::string_view, ReadLanguage::kLanguageCount> kNames{"Spanish", "English", "Portuguese",
                                                                            "French",  "Tzeltal", "Nahuatl"};
constexpr host::Color kUnchosenTint{77.0f / 255.0f, 77.0f / 255.0f, 77.0f / 255.0f, 1};

bool isAvailable(ReadLanguage::Languages value) {
    const _AvailableLanguages& offered = AvailableLanguage::_dataAv;
    switch (value) {
        case ReadLanguage::Languages::Spanish: return offered.Spanish;
        case ReadLanguage::Languages::English: return offered.English;
        case ReadLanguage::Languages::Portuguese: return offered.Portuguese;
        case ReadLanguage::Languages::French: return offered.French;
        case ReadLanguage::Languages::Tzeltal: return offered.Tzeltal;
        case ReadLanguage::Languages::Nahuatl: return offered.Nahuatl;
        case ReadLanguage::Languages::NonSelectable: break;
    }
    return false;
}

std::size_t indexOf(ReadLanguage::Languages value) { return static_cast<std::size_t>(value); }

}  // namespace

std::string_view ReadLanguage::NameOf(Languages value) {
    if (value == Languages::NonSelectable) return "NonSelectable";
    return kNames[indexOf(value)];
}

std::optional<ReadLanguage::Languages> ReadLanguage::FromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Languages>(i);
    return std::nullopt;
}

host::Button* ReadLanguage::flagButton(std::size_t index) const {
    if (index >= _languages_Flags.size()) return nullptr;
    host::Element* button = host().elementById(_languages_Flags[index].FlagButton);
    return button ? button->get<host::Button>() : nullptr;
}

// Refreshes the cached name from currentLanguage, so a request that has not been loaded does not
// show up here.
const std::string& ReadLanguage::SelectedLanguage() {
    selectedLanguage = std::string(NameOf(currentLanguage));
    return selectedLanguage;
}

void ReadLanguage::SelectedLanguage(const std::string& name) {
    selectedLanguage = name;
    if (const auto requested = FromName(name)) {
        // A known language that is not offered leaves the earlier request in place, which is
        // English when called from onCreate; an unknown name asks for English outright.
        if (isAvailable(*requested)) language = *requested;
    } else {
        language = Languages::English;
    }
    selectLanguage();
}

void ReadLanguage::onCreate() {
    host().keepAcrossScenes(element());
    language = Languages::English;
    LanguageRead = LanguageManager{};
    std::string name = host().settings().getString(kSettingKey);
    if (name.empty()) name = host().platform().systemLanguage();
    SelectedLanguage(name);
}

void ReadLanguage::onEnable() {
    join(ChangeLanguage::Changing, [this] { selectLanguage(); });
    join(MainMenu::activateFlagsButtons, [this] { ActivateFlagsButtons(); });
}

void ReadLanguage::onDisable() { leaveAll(); }

void ReadLanguage::selectLanguage() {
    if (currentLanguage == language) return;
    const std::size_t file = indexOf(language);
    const auto text =
        file < languageFiles_mobile.size() ? host().resources().loadText(languageFiles_mobile[file]) : std::nullopt;
    // Without a readable file the language cannot be shown; the texts in use stay.
    if (!text || !deserializeTextData(*text)) {
        host().log().error("No readable language file for " + std::string(NameOf(language)));
        return;
    }
    UpdateStrings();
    // finishedChange goes out before this assignment and updatedLanguage after it, so a listener
    // that asks for the current language belongs on the latter. The save below also takes its name
    // from this field.
    currentLanguage = language;
    host().settings().setString(kSettingKey, SelectedLanguage());
    updatedLanguage.raise();
    // UpdateFlags repaints the whole row, so finding one live button is enough to call it, once.
    for (std::size_t i = 0; i < _languages_Flags.size(); ++i)
        if (flagButton(i)) {
            UpdateFlags();
            break;
        }
}

bool ReadLanguage::deserializeTextData(const std::string& json) {
    // Parsed into a temporary so that a failed read leaves LanguageRead as it was.
    auto read = OrvexSerialization::TryFromJson<LanguageManager>(json);
    if (!read) return false;
    LanguageRead = std::move(*read);
    return true;
}

void ReadLanguage::UpdateStrings() {
    GameManager::Language = LanguageRead;
    finishedChange.raise();
}

void ReadLanguage::ActivateFlagsButtons() {
    // The flag at index 3, for instance, is looked up by the tag flag3; when it is missing or has
    // no button, its former id stays.
    for (std::size_t i = 0; i < _languages_Flags.size(); ++i)
        if (host::Element* flag = host().findByTag("flag" + std::to_string(i)); flag && flag->get<host::Button>())
            _languages_Flags[i].FlagButton = flag->id();
    UpdateFlags();
}

void ReadLanguage::UpdateFlags() {
    const auto paint = [this](std::size_t index, host::Color tint) {
        host::Button* button = flagButton(index);
        host::Image* image = button ? button->element().get<host::Image>() : nullptr;
        if (!image) return;
        image->setSprite(_languages_Flags[index].LanguagesSprite);
        image->setColor(tint);
    };
    // The dim pass has to come first, since it also covers the chosen flag, which is then painted
    // white. While no language is current, flag 0 is highlighted.
    for (std::size_t i = 0; i < _languages_Flags.size(); ++i) paint(i, kUnchosenTint);
    paint(currentLanguage == Languages::NonSelectable ? 0 : indexOf(currentLanguage), host::Color::white());
}
