#pragma once
// The companion panels' texts: key -> text tables ("sheets"), one resource per language and
// sheet ("sheets/ES_LOGIN_PANEL"). On its first use it finds which languages have a file for
// the default sheet, picks one (the device's language when present, else the configured
// default) and loads all its sheets; look-ups are then map look-ups without file access.
//
// Class-wide state only, kept for the rest of the run (Reset starts over). Needs a running host
// (for resources, settings, the device's language and the log); without one every look-up finds
// nothing.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "companion/localization/LanguageCode.hpp"
#include "companion/localization/OrvexLocalizationSettings.hpp"

namespace Orvex::Framework::Localization {

class OrvexLanguage {
public:
    using EntrySheet = std::map<std::string, std::string, std::less<>>;
    using EntrySheets = std::map<std::string, EntrySheet, std::less<>>;

    // Where sheets, the settings record and language assets are among the resources.
    static constexpr std::string_view kResourceFolder = "sheets/";
    static constexpr std::string_view kLastLanguageSetting = "Kvo_lastLanguage";
    static constexpr std::string_view kChangedLanguageMessage = "OrvexChangedLanguage";

    // The configuration record, read from the resources once.
    static const OrvexLocalizationSettings& settings();

    // The text of `key` in the default sheet (the first of the settings' titles).
    static std::string Get(std::string_view key);
    // "!key!" for a key the loaded sheet lacks, so the gap shows on screen; the empty text
    // (and an error in the log) for a sheet that is not loaded.
    static std::string Get(std::string_view key, std::string_view sheetTitle);
    static bool Has(std::string_view key);
    static bool Has(std::string_view key, std::string_view sheetTitle);

    // Loads an available language (again, when it is the current one); false for one that is
    // not available.
    static bool SwitchLanguage(LanguageCode code);
    static bool SwitchLanguage(std::string_view langCode);

    // The available languages' names, in LanguageCode order.
    static std::vector<std::string> GetLanguages();
    static LanguageCode CurrentLanguage();
    // The loaded texts of the current language, by sheet title.
    static const EntrySheets& CurrentEntrySheets();

    // The text resource "sheets/Assets/<current code>/<name>".
    static std::optional<std::string> GetAsset(std::string_view name);
    static bool HasLanguageFile(std::string_view lang, std::string_view sheetTitle);
    // The current language's file of the sheet; empty when there is none.
    static std::string GetLanguageFileContents(std::string_view sheetTitle);
    // The device's language as the host names it ("Spanish") to its code; N for a language
    // outside the table.
    static LanguageCode LanguageNameToCode(std::string_view systemLanguage);

    // A sheet file's texts: every "entry" element's first attribute is a key, its trimmed and
    // unescaped text content the text. An empty or blank file is an empty sheet; none, with
    // `error` set, for text that is not well-formed XML.
    static std::optional<EntrySheet> ReadSheet(std::string_view contents, std::string& error);

    // Delivers a scene message to the components of every active element that answer it.
    // Only one argument can be passed; with more, an error is logged and none is passed.
    static void SendMonoMessage(std::string_view methodString, std::span<const LanguageCode> parameters);

    // Back to the state before the first use, for a new start in the same process.
    static void Reset();

private:
    static bool EnsureInitialized();
    static void LoadAvailableLanguages();
    static void DoSwitch(LanguageCode newLang);
    static bool IsAvailable(std::string_view name);

    inline static bool initialized_ = false;
    inline static std::string settingsAssetPath;
    inline static std::optional<OrvexLocalizationSettings> _settings;
    inline static std::vector<std::string> availableLanguages;
    inline static LanguageCode currentLanguage = LanguageCode::N;
    inline static EntrySheets currentEntrySheets;
};

}  // namespace Orvex::Framework::Localization
