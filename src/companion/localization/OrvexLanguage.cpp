/*
 * Picks a language, loads its sheets into memory and tells the scene's listeners. Public
 * operations other than Reset, ReadSheet, SendMonoMessage and LanguageNameToCode first go through
 * EnsureInitialized, which reads the settings, probes for language files and makes the first
 * switch. Every switch ends in DoSwitch, which stores the choice, rebuilds all sheets through
 * GetLanguageFileContents and ReadSheet, and then sends the change message. The state is static
 * and has no locking, so calls must not overlap between threads. Initialization calls the same
 * operations it guards, which is why its flag is set before its steps run.
 */
#include "companion/localization/OrvexLanguage.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "companion/localization/OrvexChangedLanguageListener.hpp"
#include "companion/localization/StringExtensions.hpp"
#include "companion/managers/CompanionLog.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Resources.hpp"
#include "host/Settings.hpp"

namespace Orvex::Framework::Localization {

namespace {

using Utils::OrvexSerialization;

// The views point at string literals, so the table owns no text and can be built at compile time.
struct SystemLanguage {
    std::string_view name;
    LanguageCode code;
};

// The device languages the table knows, by the host's English names.
constexpr auto kSystemLanguages = std::to_array<SystemLanguage>({
    {"Afrikaans", LanguageCode::AF},  {"Arabic", LanguageCode::AR},         {"Basque", LanguageCode::EU},
    {"Belarusian", LanguageCode::BE}, {"Bulgarian", LanguageCode::BG},      {"Catalan", LanguageCode::CA},
    {"Chinese", LanguageCode::ZH},    {"Czech", LanguageCode::CS},          {"Danish", LanguageCode::DA},
    {"Dutch", LanguageCode::NL},      {"English", LanguageCode::EN},        {"Estonian", LanguageCode::ET},
    {"Faroese", LanguageCode::FO},    {"Finnish", LanguageCode::FI},        {"French", LanguageCode::FR},
    {"German", LanguageCode::DE},     {"Greek", LanguageCode::EL},          {"Hebrew", LanguageCode::HE},
    {"Hungarian", LanguageCode::HU},  {"Icelandic", LanguageCode::IS},      {"Indonesian", LanguageCode::ID},
    {"Italian", LanguageCode::IT},    {"Japanese", LanguageCode::JA},       {"Korean", LanguageCode::KO},
    {"Latvian", LanguageCode::LV},    {"Lithuanian", LanguageCode::LT},     {"Norwegian", LanguageCode::NO},
    {"Polish", LanguageCode::PL},     {"Portuguese", LanguageCode::PT},     {"Romanian", LanguageCode::RO},
    {"Russian", LanguageCode::RU},    {"Serbo-Croatian", LanguageCode::SH}, {"Slovak", LanguageCode::SK},
    {"Slovenian", LanguageCode::SL},  {"Spanish", LanguageCode::ES},        {"Swedish", LanguageCode::SV},
    {"Thai", LanguageCode::TH},       {"Turkish", LanguageCode::TR},        {"Ukrainian", LanguageCode::UK},
    {"Vietnamese", LanguageCode::VI}, {"Tzeltal", LanguageCode::TZH},       {"Nahuatl", LanguageCode::NAH},
});

// Builds language, underscore, title behind the folder: "PT_BR" and "MENU" give
// "sheets/PT_BR_MENU". Probing and loading both use it, so a file that was found is also the one
// that is read.
std::string resourceName(std::string_view lang, std::string_view sheetTitle) {
    std::string name(OrvexLanguage::kResourceFolder);
    name.append(lang).append("_").append(sheetTitle);
    return name;
}

// Stops in a debugger when one is attached to a development build; otherwise the program
// goes on, as players must never lose it over a missing sheet.
void requestDevelopmentBreak() {
#if !defined(NDEBUG) && defined(__linux__)
    // Linux reports the process id of an attached debugger on the TracerPid line, and 0 when there
    // is none.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("TracerPid:")) continue;
        // Any digit from 1 to 9 means a non-zero id: "TracerPid: 0" goes on, "TracerPid: 4107"
        // raises the trap.
        if (line.find_first_of("123456789") != std::string::npos) std::raise(SIGTRAP);
        return;
    }
#endif
}

// Blank text returns early, because the length below needs a first character. For "  Hola\n" the
// first is at 2 and the last at 5, so 5 - 2 + 1 = 4 characters are kept.
std::string trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(kSpace) - first + 1));
}

// All character data below the node, in document order, as the element's text content.
std::string textContent(pugi::xml_node node) {
    std::string text;
    // The walker visits descendants depth first, and returning true keeps it going. "Hola
    // <b>mundo</b>" is therefore joined to "Hola mundo", with the tags dropped.
    struct Collect : pugi::xml_tree_walker {
        std::string* out;
        explicit Collect(std::string* o) : out(o) {}
        bool for_each(pugi::xml_node& n) override {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) out->append(n.value());
            return true;
        }
    } collect(&text);
    node.traverse(collect);
    return text;
}

// Every "entry" element at any depth, in document order: the first attribute's value is the
// key, the trimmed and unescaped text content the text; a later key replaces an earlier one.
void readEntries(pugi::xml_document& document, OrvexLanguage::EntrySheet& sheet) {
    struct Entries : pugi::xml_tree_walker {
        OrvexLanguage::EntrySheet* out;
        explicit Entries(OrvexLanguage::EntrySheet* o) : out(o) {}
        bool for_each(pugi::xml_node& n) override {
            if (n.type() != pugi::node_element || std::string_view(n.name()) != "entry") return true;
            const pugi::xml_attribute key = n.first_attribute();
            if (!key) return true;  // nothing to find it by
            // Trimming comes before UnescapeXML, so whatever that returns is stored as it is. The
            // walk also goes on into this element: an entry nested in another gets its own key,
            // and its text is part of the outer entry's text too.
            out->insert_or_assign(key.value(), StringExtensions::UnescapeXML(trimmed(textContent(n))));
            return true;
        }
    } entries(&sheet);
    document.traverse(entries);
}

}  // namespace

// The returned reference points into the class's state and does not outlive Reset. Without a host
// nothing is cached, so a later call with a host still reads the record.
const OrvexLocalizationSettings& OrvexLanguage::settings() {
    EnsureInitialized();
    if (_settings) return *_settings;
    auto* h = host::Host::current();
    static const OrvexLocalizationSettings kNone{};
    if (!h) return kNone;
    // The stem drops folder and extension: "assets/sheets/OrvexLocalizationSettings.json" becomes
    // "sheets/OrvexLocalizationSettings".
    const std::string name = std::string(kResourceFolder) + std::filesystem::path(settingsAssetPath).stem().string();
    // The default record is put in place before reading, so a missing or unreadable file leaves
    // defaults (no sheets, "EN") that are kept, and the read and its error are not repeated on
    // each call.
    auto& loaded = _settings.emplace();
    const auto text = h->resources().loadText(name);
    const std::string unreadable = "The localization settings " + name + " cannot be read";
    if (!text || OrvexSerialization::isBlank(*text))
        h->log().error("The localization settings " + name + " are missing: no sheet can be loaded");
    else if (auto read = OrvexSerialization::TryFromJson<OrvexLocalizationSettings>(*text, {.failureLine = unreadable}))
        loaded = std::move(*read);
    return loaded;
}

// The next operation that needs the state initializes it again. The stored last-language setting
// stays, and listeners are not told.
void OrvexLanguage::Reset() {
    initialized_ = false;
    settingsAssetPath.clear();
    _settings.reset();
    availableLanguages.clear();
    currentLanguage = LanguageCode::N;
    currentEntrySheets.clear();
}

// False means that no host is running; the flag then stays unset and the next call tries again.
// True does not promise that a language was loaded.
bool OrvexLanguage::EnsureInitialized() {
    if (initialized_) return true;
    auto* h = host::Host::current();
    if (!h) return false;
    initialized_ = true;  // before the steps, which use the operations themselves

    settingsAssetPath = "assets/sheets/OrvexLocalizationSettings.json";
    _settings.reset();
    currentLanguage = LanguageCode::N;

    // This must precede the choice below, since IsAvailable and SwitchLanguage look only at the
    // list it fills.
    LoadAvailableLanguages();
    const OrvexLocalizationSettings& config = settings();
    LanguageCode chosen = OrvexLocalizationSettings::GetLanguageEnum(config.defaultLangCode);
    if (config.useSystemLanguagePerDefault) {
        // The English name is tried first, and the culture code only when the table does not know
        // that name.
        LanguageCode device = LanguageNameToCode(h->platform().systemLanguage());
        if (device == LanguageCode::N) {
            // The host tells the invariant culture ("C", "POSIX", none) by an empty code.
            const std::string culture = h->platform().systemCulture();
            // An empty or "iv" culture must leave the device language at N: GetLanguageEnum would
            // turn text it does not know into EN and so hide the configured default.
            if (!culture.empty() && culture != "iv") device = OrvexLocalizationSettings::GetLanguageEnum(culture);
        }
        // The configured default stays unless a match is found. With only DE and PT_BR available,
        // a device set to PT gets PT_BR, while one set to FR keeps the default. EN and PT are the
        // two languages with such a substitute.
        if (IsAvailable(LanguageCodeName(device)))
            chosen = device;
        else if (device == LanguageCode::EN && IsAvailable("EN_GB"))
            chosen = LanguageCode::EN_GB;
        else if (device == LanguageCode::PT && IsAvailable("PT_BR"))
            chosen = LanguageCode::PT_BR;
    }
    SwitchLanguage(chosen);
    return true;
}

// Tries each known name against the first sheet title. A language that has files just for other
// sheets is not listed.
void OrvexLanguage::LoadAvailableLanguages() {
    availableLanguages.clear();
    const auto& titles = settings().sheetTitles;
    if (titles.empty()) {
        if (auto* h = host::Host::current()) h->log().info("None available");
        return;
    }
    // The host's resources keep what they read, so the files found are not read twice; there
    // is nothing to release.
    for (const std::string_view name : kLanguageCodeNames)
        if (HasLanguageFile(name, titles.front())) availableLanguages.emplace_back(name);
}

// The match is exact and case-sensitive: "PT_BR" can be found, "pt_br" cannot.
bool OrvexLanguage::IsAvailable(std::string_view name) {
    return std::find(availableLanguages.begin(), availableLanguages.end(), name) != availableLanguages.end();
}

// With no titles configured no sheet is loaded, so the empty title ends in the other overload's
// error and empty text.
std::string OrvexLanguage::Get(std::string_view key) {
    if (!EnsureInitialized()) return {};
    const auto& titles = settings().sheetTitles;
    return Get(key, titles.empty() ? std::string_view{} : std::string_view(titles.front()));
}

// Returns a copy, so the text stays valid after a language switch.
std::string OrvexLanguage::Get(std::string_view key, std::string_view sheetTitle) {
    EnsureInitialized();
    const auto sheet = currentEntrySheets.find(sheetTitle);
    if (sheet == currentEntrySheets.end()) {
        Managers::CompanionLog::error("The sheet with title \"" + std::string(sheetTitle) + "\" does not exist!");
        return {};
    }
    if (const auto entry = sheet->second.find(key); entry != sheet->second.end()) return entry->second;
    return "!" + std::string(key) + "!";
}

// Unlike Get, this logs nothing for an absent sheet, so it suits probing. A key whose text is
// empty counts as present.
bool OrvexLanguage::Has(std::string_view key) {
    if (!EnsureInitialized()) return false;
    const auto& titles = settings().sheetTitles;
    return !titles.empty() && Has(key, titles.front());
}

bool OrvexLanguage::Has(std::string_view key, std::string_view sheetTitle) {
    EnsureInitialized();
    const auto sheet = currentEntrySheets.find(sheetTitle);
    return sheet != currentEntrySheets.end() && sheet->second.contains(key);
}

// Text that names no language is converted to EN, so the result then tells whether EN could be
// loaded.
bool OrvexLanguage::SwitchLanguage(std::string_view langCode) {
    if (!EnsureInitialized()) return false;
    return SwitchLanguage(OrvexLocalizationSettings::GetLanguageEnum(langCode));
}

bool OrvexLanguage::SwitchLanguage(LanguageCode code) {
    if (!EnsureInitialized()) return false;
    const std::string_view requested = LanguageCodeName(code);
    if (IsAvailable(requested)) {
        DoSwitch(code);
        return true;
    }
    Managers::CompanionLog::error("Could not switch from language " + std::string(LanguageCodeName(currentLanguage)) +
                                  " to " + std::string(requested));
    // Once a language is loaded, a failed request leaves it in place. At the start there is none,
    // so the first available one is loaded: with DE and ES present, a request for FR loads DE and
    // still returns false.
    if (currentLanguage != LanguageCode::N) return false;
    if (availableLanguages.empty()) {
        Managers::CompanionLog::error("Please verify that you have the file: " + std::string(kResourceFolder) +
                                      std::string(requested));
        requestDevelopmentBreak();
        return false;
    }
    // The list holds names taken from kLanguageCodeNames, so this conversion finds an exact match.
    const LanguageCode first = OrvexLocalizationSettings::GetLanguageEnum(availableLanguages.front());
    DoSwitch(first);
    Managers::CompanionLog::error("Switched to " + std::string(LanguageCodeName(first)) + " instead");
    return false;
}

// Expects a language already checked as available, and does nothing without a host.
void OrvexLanguage::DoSwitch(LanguageCode newLang) {
    auto* h = host::Host::current();
    if (!h) return;
    const std::string_view name = LanguageCodeName(newLang);
    h->settings().setString(kLastLanguageSetting, name);
    // Must be set before the loop, because GetLanguageFileContents builds the file name from
    // currentLanguage.
    currentLanguage = newLang;
    currentEntrySheets = EntrySheets{};
    for (const std::string& title : settings().sheetTitles) {
        // The empty sheet goes in before reading, so a title whose file is missing or broken still
        // exists and Get does not report it as an unknown sheet.
        EntrySheet& sheet = currentEntrySheets.insert_or_assign(title, EntrySheet{}).first->second;
        std::string error;
        if (auto read = ReadSheet(GetLanguageFileContents(title), error))
            sheet = std::move(*read);
        else  // one broken file leaves its own sheet empty (its keys show as !key!), not the others
            h->log().error("The sheet " + resourceName(name, title) + " is not well-formed XML: " + error);
    }
    // Sent last, so that listeners calling Get already receive the new texts. On first use the
    // initialized flag is set by now, so their calls do not start initialization again.
    const std::array<LanguageCode, 1> argument{newLang};
    SendMonoMessage(kChangedLanguageMessage, argument);
}

std::optional<OrvexLanguage::EntrySheet> OrvexLanguage::ReadSheet(std::string_view contents, std::string& error) {
    EntrySheet sheet;
    if (contents.empty()) return sheet;
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(contents.data(), contents.size());
    // The parser counts this status as a failure, so it must be tested before the general check,
    // or a blank file would be reported as broken.
    if (parsed.status == pugi::status_no_document_element) return sheet;  // only comments or blanks
    // Leaving here keeps entries parsed ahead of the fault from forming a partial sheet.
    if (!parsed) {
        error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return std::nullopt;
    }
    readEntries(document, sheet);
    return sheet;
}

// Too many parameters do not stop the delivery: listeners are still called, with no argument.
void OrvexLanguage::SendMonoMessage(std::string_view methodString, std::span<const LanguageCode> parameters) {
    auto* h = host::Host::current();
    if (!h) return;
    if (parameters.size() > 1) h->log().error("We cannot pass more than one argument currently!");
    const std::optional<LanguageCode> argument =
        parameters.size() == 1 ? std::optional<LanguageCode>(parameters.front()) : std::nullopt;
    // The one message components answer; any other name finds no one.
    if (methodString != kChangedLanguageMessage) return;
    // Gathered first: a listener may add or move elements while it is told.
    std::vector<OrvexChangedLanguageListener*> listeners;
    // The pointers are borrowed, so each listener has to stay alive until its turn in the loop
    // below. Elements added during that loop are not told.
    h->visitActive([&](host::Element& element) {
        const auto found = element.getAll<OrvexChangedLanguageListener>();
        listeners.insert(listeners.end(), found.begin(), found.end());
        return true;
    });
    for (OrvexChangedLanguageListener* listener : listeners) listener->OrvexChangedLanguage(argument);
}

std::vector<std::string> OrvexLanguage::GetLanguages() {
    EnsureInitialized();
    return availableLanguages;
}

// N means that no language has been loaded.
LanguageCode OrvexLanguage::CurrentLanguage() {
    EnsureInitialized();
    return currentLanguage;
}

// Refers to the live map, whose contents the next switch replaces; copy what must last longer.
const OrvexLanguage::EntrySheets& OrvexLanguage::CurrentEntrySheets() {
    EnsureInitialized();
    return currentEntrySheets;
}

// With ES current, "help" is read from "sheets/Assets/ES/help". There is no fallback to another
// language.
std::optional<std::string> OrvexLanguage::GetAsset(std::string_view name) {
    auto* h = host::Host::current();
    if (!EnsureInitialized() || !h) return std::nullopt;
    std::string path(kResourceFolder);
    path.append("Assets/").append(LanguageCodeName(currentLanguage)).append("/").append(name);
    return h->resources().loadText(path);
}

// Whether the resource yields a text decides, not what the text holds. During initialization the
// guard passes at once, as the flag is already set.
bool OrvexLanguage::HasLanguageFile(std::string_view lang, std::string_view sheetTitle) {
    auto* h = host::Host::current();
    if (!EnsureInitialized() || !h) return false;
    return h->resources().loadText(resourceName(lang, sheetTitle)).has_value();
}

// A missing file becomes empty text, which ReadSheet accepts as an empty sheet, so no error is
// logged for it.
std::string OrvexLanguage::GetLanguageFileContents(std::string_view sheetTitle) {
    auto* h = host::Host::current();
    if (!EnsureInitialized() || !h) return {};
    return h->resources().loadText(resourceName(LanguageCodeName(currentLanguage), sheetTitle)).value_or(std::string());
}

// The comparison is exact, and N tells EnsureInitialized to try the culture code instead.
LanguageCode OrvexLanguage::LanguageNameToCode(std::string_view systemLanguage) {
    const auto found = std::find_if(kSystemLanguages.begin(), kSystemLanguages.end(),
                                    [&](const SystemLanguage& l) { return l.name == systemLanguage; });
    return found != kSystemLanguages.end() ? found->code : LanguageCode::N;
}

}  // namespace Orvex::Framework::Localization
