/*
 * Checks how the localization picks a language, reads its sheets, answers look-ups and tells the
 * scene about a switch. Each case writes settings and sheets into a temporary assets folder, calls
 * start to put a headless host with a chosen locale over it, and then asks OrvexLanguage. The
 * language is chosen and loaded on the first use and not in start, so whatever a case wants to
 * influence or to hear has to be in place before its first look-up. Results are read from return
 * values, label texts, the stored setting and the host's log.
 */
#include "companion/localization/OrvexLanguage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "companion/localization/OrvexChangedLanguageListener.hpp"
#include "companion/localization/OrvexLocalize.hpp"
#include "companion/support/CompanionState.hpp"
#include "host/Component.hpp"
#include "host/Element.hpp"
#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Settings.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"

// The localization keeps its state for the whole run; the fixture starts each case afresh.

namespace {

using namespace Orvex::Framework::Localization;

using Entries = std::initializer_list<std::pair<const char*, const char*>>;

// Keys and texts go in unescaped, so callers pass text that is already valid XML. Cases that need
// entities, nesting or broken markup write their file with writeAsset instead.
std::string sheetXml(Entries entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<sheet>\n";
    for (const auto& [key, text] : entries) xml += std::string("  <entry key=\"") + key + "\">" + text + "</entry>\n";
    return xml + "</sheet>\n";
}

// Records each language message in order, so that a case can count them. An empty optional is kept
// as well: it stands for a message that came without a single usable code.
struct Heard : host::Component, OrvexChangedLanguageListener {
    std::vector<std::optional<LanguageCode>> codes;
    void OrvexChangedLanguage(std::optional<LanguageCode> code) override { codes.push_back(code); }
};

// A host over an assets folder of the test's own sheets.
class LocalizationTest : public testsupport::CompanionTest {
protected:
    testsupport::TempFolder assets{"localization-assets"};

    // The name may hold folders of its own, such as "Assets/EN/greeting.txt", so the parent
    // folders are made first. The stream is a temporary that closes at the end of its statement,
    // so the file is complete before a host reads it.
    void writeAsset(const std::string& name, const std::string& text) {
        const auto file = assets.path() / "sheets" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // titles is pasted in as the inside of a JSON array, so each title brings its own quotes:
    // "\"MAIN\",\"SECOND\"" becomes ["MAIN","SECOND"].
    void writeSettings(const std::string& titles, bool useSystem = true, const std::string& defaultLang = "EN") {
        writeAsset("OrvexLocalizationSettings.json",
                   "{\"sheetTitles\":[" + titles + "],\"useSystemLanguagePerDefault\":" +
                       (useSystem ? "true" : "false") + ",\"defaultLangCode\":\"" + defaultLang + "\"}");
    }
    void writeSheet(const std::string& lang, const std::string& title, Entries entries) {
        writeAsset(lang + "_" + title + ".xml", sheetXml(entries));
    }
    // Sets the locale before handing out the host, because the first look-up already chooses by
    // it. The host is returned so that a case can still change settings ahead of that look-up.
    host::Host& start(const std::string& locale) {
        headless.emplace(host::HostOptions{.assetsRoot = assets.path(), .echoLog = false});
        headless->host().platform().setLocaleName(locale);
        return headless->host();
    }
    host::Host& h() { return headless->host(); }
    std::string stored() { return h().settings().getString(OrvexLanguage::kLastLanguageSetting); }

    // Empty until start has run, so h() and stored() may be called only after it. Declared after
    // assets, so the host is destroyed before the folder it works on.
    std::optional<host::headless::HeadlessHost> headless;
};

struct StartupCase {
    const char* name;
    const char* locale;
    std::vector<std::string> files;  // languages with a file for the default sheet
    bool useSystem;
    const char* defaultLang;
    LanguageCode expected;
    const char* logged;  // an error line the choice must leave, or nullptr
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StartupCase. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* os) { *os << c.name; }

class StartupChoice : public LocalizationTest, public ::testing::WithParamInterface<StartupCase> {};

// Each sheet holds its own language name under WHO, so the look-up proves which file was loaded
// and not merely which code is reported. For a pt_PT device with ES and PT_BR files, the current
// code, the WHO text and the stored setting all have to say PT_BR.
TEST_P(StartupChoice, PicksTheLanguageAndStoresIt) {
    const StartupCase& c = GetParam();
    writeSettings("\"MAIN\",\"OTHER\"", c.useSystem, c.defaultLang);
    for (const auto& lang : c.files) writeSheet(lang, "MAIN", {{"WHO", lang.c_str()}});
    start(c.locale);

    EXPECT_EQ(OrvexLanguage::CurrentLanguage(), c.expected);
    const std::string name(LanguageCodeName(c.expected));
    EXPECT_EQ(OrvexLanguage::Get("WHO"), name);
    EXPECT_EQ(stored(), name);
    // A case without an expected line makes no claim about the log.
    if (c.logged) {
        EXPECT_TRUE(h().log().contains(c.logged)) << c.logged;
    }
}

// The rows fix the order of choice. A pt_BR device takes PT when both PT and PT_BR have files,
// while a pt_PT device with only PT_BR takes that variant. A known language without files (de)
// keeps the default ES, but an unknown one (xyz) goes to English even though the default is ES. If
// the default has no file either, the first available language is taken: the files are written as
// PT, FR and the choice is FR, so writing order does not decide.
INSTANTIATE_TEST_SUITE_P(
    Localization, StartupChoice,
    ::testing::Values(
        StartupCase{"EnglishDeviceWithOnlyBritishFiles",
                    "en_US.UTF-8",
                    {"EN_GB", "ES"},
                    true,
                    "ES",
                    LanguageCode::EN_GB,
                    nullptr},
        StartupCase{"PortugueseDeviceWithOnlyBrazilianFiles",
                    "pt_PT.UTF-8",
                    {"ES", "PT_BR"},
                    true,
                    "ES",
                    LanguageCode::PT_BR,
                    nullptr},
        StartupCase{"DeviceLanguageItselfWinsOverItsVariant",
                    "pt_BR.UTF-8",
                    {"PT", "PT_BR"},
                    true,
                    "EN",
                    LanguageCode::PT,
                    nullptr},
        StartupCase{"DeviceLanguageWithoutFilesKeepsTheDefault",
                    "de_DE.UTF-8",
                    {"EN", "ES"},
                    true,
                    "ES",
                    LanguageCode::ES,
                    nullptr},
        StartupCase{"InvariantCultureKeepsTheDefault", "C", {"EN", "FR"}, true, "FR", LanguageCode::FR, nullptr},
        StartupCase{"LowerCaseDefaultIsAccepted", "C", {"EN", "ES"}, true, "es", LanguageCode::ES, nullptr},
        StartupCase{"UnknownDeviceCultureFallsBackToEnglish",
                    "xyz_MX.UTF-8",
                    {"EN", "ES"},
                    true,
                    "ES",
                    LanguageCode::EN,
                    "ERORR: There is no language: [XYZ]"},
        StartupCase{"TzeltalDeviceTakesTheTzeltalSheets",
                    "tzh_MX.UTF-8",
                    {"EN", "ES", "TZH", "NAH"},
                    true,
                    "ES",
                    LanguageCode::TZH,
                    nullptr},
        StartupCase{"NahuatlVarietyTakesTheNahuatlSheets",
                    "nhe_MX.UTF-8",
                    {"EN", "ES", "TZH", "NAH"},
                    true,
                    "ES",
                    LanguageCode::NAH,
                    nullptr},
        StartupCase{"TzeltalDeviceWithoutItsSheetsKeepsTheDefault",
                    "tzh_MX.UTF-8",
                    {"EN", "ES"},
                    true,
                    "ES",
                    LanguageCode::ES,
                    nullptr},
        StartupCase{"UnknownDefaultFallsBackToEnglish",
                    "C",
                    {"EN", "ES"},
                    true,
                    "xx",
                    LanguageCode::EN,
                    "ERORR: There is no language: [XX]"},
        StartupCase{"CultureOutsideTheNameTableStillCounts",
                    "sr_RS.UTF-8",
                    {"EN", "SR"},
                    true,
                    "EN",
                    LanguageCode::SR,
                    nullptr},
        StartupCase{
            "DeviceIgnoredWhenNotFollowingIt", "es_MX.UTF-8", {"EN", "ES"}, false, "EN", LanguageCode::EN, nullptr},
        StartupCase{"UnavailableDefaultTakesTheFirstAvailable",
                    "C",
                    {"PT", "FR"},
                    true,
                    "EN",
                    LanguageCode::FR,
                    "Switched to FR instead"}),
    [](const ::testing::TestParamInfo<StartupCase>& param) { return std::string(param.param.name); });

TEST_F(LocalizationTest, TheStoredChoiceIsWrittenButNotReadAtStartUp) {
    writeSettings("\"MAIN\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    writeSheet("ES", "MAIN", {{"HI", "Hola"}});
    // Put in place before the first look-up, where a start-up that read the setting would find it
    // and choose Spanish.
    start("en_US.UTF-8").settings().setString(OrvexLanguage::kLastLanguageSetting, "ES");

    EXPECT_EQ(OrvexLanguage::Get("HI"), "Hello");
    ASSERT_TRUE(OrvexLanguage::SwitchLanguage(LanguageCode::ES));
    // Kept in the settings file, not only in memory.
    host::Files files(headless->dataFolder());
    // A second Settings object over the same data folder sees only what was written out. The "ES"
    // has to come from the switch, since the start-up had already stored its own choice, EN, over
    // the value set above.
    EXPECT_EQ(host::Settings(files).getString(OrvexLanguage::kLastLanguageSetting), "ES");
}

TEST_F(LocalizationTest, ReadsEntriesAsTheSheetFormatSays) {
    writeSettings("\"MAIN\",\"SECOND\"");
    writeAsset("EN_MAIN.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<sheet title="MAIN">
  <entry key="AMPERSAND">   &amp;amp;   </entry>
  <entry key="TAG">&amp;lt;b&amp;gt; &amp;quot;bold&amp;quot;</entry>
  <group><entry id="NESTED">Deep down</entry></group>
  <entry key="TWICE">first</entry>
  <note key="NOTE">not an entry</note>
  <entry key="SPACED">
      Hello, friend!
  </entry>
  <entry key="CDATA"><![CDATA[1 < 2]]></entry>
  <entry key="TWICE">second</entry>
  <entry>no key</entry>
</sheet>
)");
    start("en_GB.UTF-8");

    // Texts are unescaped twice and trimmed: the XML reader turns &amp;amp; into &amp;, and a
    // second pass turns that into &. The TAG entry goes the same way, from &amp;lt; over &lt; to a
    // plain angle bracket.
    EXPECT_EQ(OrvexLanguage::Get("AMPERSAND", "MAIN"), "&");
    EXPECT_EQ(OrvexLanguage::Get("TAG", "MAIN"), "<b> \"bold\"");
    // Entries count at any depth, and id serves as the key where key is absent.
    EXPECT_EQ(OrvexLanguage::Get("NESTED"), "Deep down");
    EXPECT_EQ(OrvexLanguage::Get("TWICE"), "second");
    EXPECT_EQ(OrvexLanguage::Get("SPACED"), "Hello, friend!");
    EXPECT_EQ(OrvexLanguage::Get("CDATA"), "1 < 2");
    EXPECT_FALSE(OrvexLanguage::Has("NOTE"));
    // The six are AMPERSAND, TAG, NESTED, TWICE, SPACED and CDATA. The repeated key counts once
    // with its last text, and the note and the entry without a key are left out.
    EXPECT_EQ(OrvexLanguage::CurrentEntrySheets().at("MAIN").size(), 6u);
    EXPECT_TRUE(OrvexLanguage::Has("TWICE", "MAIN"));
    EXPECT_FALSE(OrvexLanguage::Has("TWICE", "SECOND"));
}

TEST_F(LocalizationTest, AMissingKeyShowsBetweenMarksAndAnUnloadedSheetIsAnError) {
    writeSettings("\"MAIN\",\"SECOND\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    start("en_US.UTF-8");
    ASSERT_EQ(OrvexLanguage::Get("HI"), "Hello");

    // Counted after the first look-up, so that the lines logged while the language loads do not
    // blur the comparison.
    const auto linesBefore = h().log().lines().size();
    EXPECT_EQ(OrvexLanguage::Get("NOPE", "MAIN"), "!NOPE!");
    EXPECT_EQ(OrvexLanguage::Get("HI", "SECOND"), "!HI!");  // listed, but no file: an empty sheet
    EXPECT_EQ(h().log().lines().size(), linesBefore);

    // A title that the settings do not list gives an empty text and an error line, unlike a
    // missing key in a listed sheet, which comes back between marks and logs nothing.
    EXPECT_EQ(OrvexLanguage::Get("HI", "THIRD"), "");
    EXPECT_FALSE(OrvexLanguage::Has("HI", "THIRD"));
    EXPECT_TRUE(h().log().contains("The sheet with title \"THIRD\" does not exist!"));
}

TEST_F(LocalizationTest, OnlyTheDefaultSheetsFilesMakeALanguageAvailable) {
    writeSettings("\"MAIN\",\"SECOND\"");
    writeSheet("ES", "MAIN", {{"HI", "Hola"}});
    writeSheet("EN_GB", "MAIN", {{"HI", "Hello"}});
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    writeSheet("FR", "SECOND", {{"HI", "Salut"}});
    start("C");

    // The list comes back in a fixed order although ES was written first. FR is left out because
    // its only file belongs to SECOND, even though HasLanguageFile finds that file, and so the
    // switch to it has to fail.
    EXPECT_EQ(OrvexLanguage::GetLanguages(), (std::vector<std::string>{"EN", "EN_GB", "ES"}));
    EXPECT_TRUE(OrvexLanguage::HasLanguageFile("FR", "SECOND"));
    EXPECT_FALSE(OrvexLanguage::SwitchLanguage("fr"));
    EXPECT_TRUE(h().log().contains("Could not switch from language EN to FR"));
}

TEST_F(LocalizationTest, SwitchingReplacesTheSheetsAndRelocalizesTheScene) {
    writeSettings("\"MAIN\",\"SECOND\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}, {"ONLY_EN", "English only"}});
    writeSheet("EN", "SECOND", {{"BYE", "Bye"}});
    writeSheet("ES", "MAIN", {{"HI", "Hola"}});
    writeSheet("ES", "SECOND", {{"BYE", "Adiós"}});
    start("en_US.UTF-8");

    host::Element& greeting = h().createElement("Greeting");
    greeting.add<host::Text>();
    auto& localized = greeting.add<OrvexLocalize>();
    localized.key = "HI";
    host::Element& farewell = h().createElement("Farewell");
    farewell.add<host::Text>();
    auto& other = farewell.add<OrvexLocalize>();
    other.key = "BYE";
    other.sheet = "SECOND";
    // An inactive label misses the message of the switch and has to catch up when it is enabled.
    host::Element& hidden = h().createElement("Hidden");
    hidden.setActive(false);
    hidden.add<host::Text>();
    hidden.add<OrvexLocalize>().key = "HI";
    // Added before the first frame, so that it hears the start-up language as well as the later
    // switch.
    auto& heard = h().createElement("Listener").add<Heard>();
    headless->frame();
    ASSERT_EQ(greeting.get<host::Text>()->text(), "Hello");
    ASSERT_EQ(farewell.get<host::Text>()->text(), "Bye");

    // No frame runs between the switch and the checks, so the active labels have to change within
    // the call itself.
    ASSERT_TRUE(OrvexLanguage::SwitchLanguage("es"));
    EXPECT_EQ(OrvexLanguage::CurrentLanguage(), LanguageCode::ES);
    EXPECT_EQ(greeting.get<host::Text>()->text(), "Hola");
    EXPECT_EQ(farewell.get<host::Text>()->text(), "Adiós");
    EXPECT_EQ(OrvexLanguage::Get("ONLY_EN"), "!ONLY_EN!");  // nothing left of the old sheets
    EXPECT_EQ(hidden.get<host::Text>()->text(), "");        // inactive: not told
    hidden.setActive(true);
    EXPECT_EQ(hidden.get<host::Text>()->text(), "Hola");  // but localized once enabled
    // The first use (the first frame's look-ups) loaded English, then the switch Spanish.
    EXPECT_EQ(heard.codes, (std::vector<std::optional<LanguageCode>>{LanguageCode::EN, LanguageCode::ES}));
    EXPECT_EQ(stored(), "ES");

    // An unavailable language changes nothing.
    EXPECT_FALSE(OrvexLanguage::SwitchLanguage(LanguageCode::FR));
    // A refused switch has to leave the language, the loaded sheets, the stored setting and the
    // listeners as they were; the count of two messages shows that nobody was told.
    EXPECT_TRUE(h().log().contains("Could not switch from language ES to FR"));
    EXPECT_EQ(OrvexLanguage::CurrentLanguage(), LanguageCode::ES);
    EXPECT_EQ(OrvexLanguage::Get("HI"), "Hola");
    EXPECT_EQ(stored(), "ES");
    EXPECT_EQ(heard.codes.size(), 2u);

    // The current one again reloads and tells the scene again.
    EXPECT_TRUE(OrvexLanguage::SwitchLanguage(LanguageCode::ES));
    EXPECT_EQ(heard.codes.size(), 3u);
}

// The key is left unset on purpose: the label loses its placeholder as soon as the component is
// added, without a frame and without marks around an empty key.
TEST_F(LocalizationTest, LocalizeWithoutKeyEmptiesTheLabel) {
    writeSettings("\"MAIN\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    start("C");
    host::Element& label = h().createElement("Label");
    label.add<host::Text>().setText("placeholder");
    label.add<OrvexLocalize>();
    EXPECT_EQ(label.get<host::Text>()->text(), "");
}

TEST_F(LocalizationTest, ABrokenSheetStaysEmptyWhileTheOthersLoad) {
    writeSettings("\"MAIN\",\"BROKEN\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    // The entry is never closed, so the XML does not parse. The sheet still counts as loaded but
    // empty, which is why the look-up below gives "!X!" and not the empty text of an unknown
    // sheet.
    writeAsset("EN_BROKEN.xml", "<sheet><entry key=\"X\">oops</sheet>");
    start("en_US.UTF-8");
    auto& heard = h().createElement("Listener").add<Heard>();

    EXPECT_EQ(OrvexLanguage::Get("HI"), "Hello");
    EXPECT_EQ(OrvexLanguage::Get("X", "BROKEN"), "!X!");
    EXPECT_TRUE(h().log().contains("The sheet sheets/EN_BROKEN is not well-formed XML"));
    EXPECT_EQ(heard.codes.size(), 1u);  // the switch completed
}

TEST_F(LocalizationTest, WithoutAnyFileNothingLoadsAndLookUpsAreEmpty) {
    writeSettings("\"MAIN\"");
    start("en_US.UTF-8");

    // With no language loaded even the listed sheet does not exist, so the result is empty and not
    // "!HI!".
    EXPECT_EQ(OrvexLanguage::Get("HI"), "");
    EXPECT_EQ(OrvexLanguage::CurrentLanguage(), LanguageCode::N);
    EXPECT_TRUE(OrvexLanguage::GetLanguages().empty());
    EXPECT_TRUE(h().log().contains("Could not switch from language N to EN"));
    EXPECT_TRUE(h().log().contains("Please verify that you have the file: sheets/EN"));
    EXPECT_TRUE(h().log().contains("The sheet with title \"MAIN\" does not exist!"));
    // Only a language that was really loaded is stored; the failed attempt at EN leaves no key
    // behind.
    EXPECT_FALSE(h().settings().hasKey(OrvexLanguage::kLastLanguageSetting));
}

TEST_F(LocalizationTest, WithoutSettingsNoSheetIsAvailable) {
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    start("en_US.UTF-8");

    // The sheet file is there, but without settings no title is listed, so no language counts as
    // available.
    EXPECT_EQ(OrvexLanguage::Get("HI", "MAIN"), "");
    EXPECT_TRUE(h().log().contains("The localization settings sheets/OrvexLocalizationSettings are missing"));
    EXPECT_TRUE(h().log().contains("None available"));
    EXPECT_EQ(OrvexLanguage::CurrentLanguage(), LanguageCode::N);
}

TEST_F(LocalizationTest, UnreadableSettingsAreReportedAndTreatedAsMissing) {
    // Cut off before its closing brackets, so parsing fails. The log line differs from the one for
    // a missing file, while the outcome is the same: no titles and no language.
    writeAsset("OrvexLocalizationSettings.json", "{\"sheetTitles\": [\"MAIN\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    start("en_US.UTF-8");

    EXPECT_TRUE(OrvexLanguage::settings().sheetTitles.empty());
    EXPECT_TRUE(h().log().contains("The localization settings sheets/OrvexLocalizationSettings cannot be read"));
    EXPECT_EQ(OrvexLanguage::CurrentLanguage(), LanguageCode::N);
}

TEST_F(LocalizationTest, MessagesCarryOneArgumentAndReachOnlyActiveListeners) {
    writeSettings("\"MAIN\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    start("C");
    auto& active = h().createElement("Active").add<Heard>();
    host::Element& off = h().createElement("Off");
    // The child is active itself and only its parent is switched off, so this checks that activity
    // is judged along the whole chain of parents.
    auto& inactive = off.addChild("Child").add<Heard>();
    off.setActive(false);
    OrvexLanguage::GetLanguages();  // the first use sends the start-up language
    ASSERT_EQ(active.codes.size(), 1u);

    const LanguageCode two[] = {LanguageCode::ES, LanguageCode::FR};
    // Two codes are one too many: the error is logged, yet the message still goes out, without a
    // code. The active listener therefore has two records, EN from the start-up and then an empty
    // one.
    OrvexLanguage::SendMonoMessage(OrvexLanguage::kChangedLanguageMessage, two);
    EXPECT_TRUE(h().log().contains("We cannot pass more than one argument currently!"));
    ASSERT_EQ(active.codes.size(), 2u);
    EXPECT_EQ(active.codes.back(), std::nullopt);

    // One code is allowed, but Heard has no handler for this message name, so its count stays at
    // two.
    OrvexLanguage::SendMonoMessage("SomethingElse", std::span<const LanguageCode>(two, 1));
    EXPECT_EQ(active.codes.size(), 2u);
    EXPECT_TRUE(inactive.codes.empty());
}

TEST_F(LocalizationTest, FilesAndAssetsOfTheCurrentLanguage) {
    writeSettings("\"MAIN\"");
    writeSheet("EN", "MAIN", {{"HI", "Hello"}});
    writeAsset("Assets/EN/greeting.txt", "hi there");
    writeAsset("Assets/ES/greeting.txt", "hola");
    start("C");

    // The name is given without folder or extension; for the current language EN it leads to
    // sheets/Assets/EN/greeting.txt.
    EXPECT_EQ(OrvexLanguage::GetAsset("greeting"), "hi there");
    EXPECT_EQ(OrvexLanguage::GetAsset("missing"), std::nullopt);
    EXPECT_EQ(OrvexLanguage::GetAsset("../../ES/greeting"), std::nullopt);  // stays in its folder
    // The raw text of the file comes back, tags included. A sheet without a file gives an empty
    // string, where GetAsset gives an empty optional.
    EXPECT_NE(OrvexLanguage::GetLanguageFileContents("MAIN").find("<entry key=\"HI\">Hello</entry>"),
              std::string::npos);
    EXPECT_EQ(OrvexLanguage::GetLanguageFileContents("SECOND"), "");
}

}  // namespace
