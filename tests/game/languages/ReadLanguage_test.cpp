// The language choice at start (stored choice, else the device's language), the switch by name,
// the events around a switch and the availability file, on the "GameManager" element as the
// intro scene builds it.

#include "game/languages/ReadLanguage.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/languages/AvailableLanguage.hpp"
#include "game/languages/ChangeLanguage.hpp"
#include "game/support/GameState.hpp"
#include "game/support/LanguageFixtures.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/Settings.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/parts/GameManagerElement.hpp"
#include "support/TempFolder.hpp"

namespace {

using Languages = ReadLanguage::Languages;

// Each test starts the program one or more times through start(), which replaces the host but
// keeps the data folder, so a stored language carries over as it would on a device. The choice is
// then read in three places that have to agree: the component's name, the static texts in
// GameManager::Language and the "language" setting. The ReadLanguage reference that start()
// returns belongs to the current host and must not be used after the next start().
class ReadLanguageTest : public testsupport::GameTest {
protected:
    // Declared before headless and so destroyed after it: the folder outlasts the host that uses
    // it.
    testsupport::TempFolder folder{"read-language"};
    std::optional<host::headless::HeadlessHost> headless;

    // One start of the program on a device speaking `locale`, with the data folder kept between
    // starts.
    ReadLanguage& start(const std::string& locale, std::string_view availability = {}) {
        // The old host goes first, before the static language state is reset and a new host opens
        // the same folder.
        headless.reset();
        gametest::resetLanguageState();
        headless.emplace(host::HostOptions{.dataFolder = folder.path(), .echoLog = false});
        host().platform().setLocaleName(locale);
        if (availability.empty())
            gametest::useLanguageFixtures(host());
        else
            gametest::useLanguageFixtures(host(), availability);
        // Locale and language files have to be in place by now, because building the element
        // already picks and loads the first language.
        return *GameManagerElement::Build(host()).get<ReadLanguage>();
    }
    host::Host& host() { return headless->host(); }
};

TEST_F(ReadLanguageTest, FirstStartOnASpanishDeviceLoadsSpanishAndStoresIt) {
    ReadLanguage& language = start("es_MX.UTF-8");
    EXPECT_EQ(language.SelectedLanguage(), "Spanish");
    EXPECT_EQ(GameManager::Language.Options, "Spanish options");
    EXPECT_EQ(host().settings().getString("language"), "Spanish");

    // The next start on a French device keeps the stored choice.
    ReadLanguage& again = start("fr_FR.UTF-8");
    EXPECT_EQ(again.SelectedLanguage(), "Spanish");
    EXPECT_EQ(GameManager::Language.BestScore, "Spanish best");
}

TEST_F(ReadLanguageTest, TheFirstLanguageFollowsStoredChoiceDeviceAndAvailability) {
    struct Case {
        const char* stored;  // null: nothing stored
        const char* locale;
        const char* availability;  // empty: all six
        const char* loaded;
    };
    // A stored name the game does not know leads to English, not to the device's language:
    // "Klingon" on a Spanish device gives English.
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", "", "English"},  // a language the game does not have
        {nullptr, "fr_CA.UTF-8", "", "French"},
        {"Tzeltal", "es_MX.UTF-8", "", "Tzeltal"},
        {"Klingon", "es_MX.UTF-8", "", "English"},
        {nullptr, "es_MX.UTF-8", R"({"Spanish":false})", "English"},
        // English is the fallback even where it is itself unavailable.
        {nullptr, "pt_BR.UTF-8", R"({"Portuguese":false,"English":false})", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "-") + " / " + c.locale + " / " + c.availability);
        start("C");  // a fresh data folder's settings for this case
        // The rows share one folder and every start stores the language it loaded, so the key is
        // set or deleted here. Otherwise the second row would find the English of the first and
        // never look at the French locale.
        if (c.stored)
            host().settings().setString("language", c.stored);
        else
            host().settings().deleteKey("language");
        ReadLanguage& language = start(c.locale, c.availability);
        EXPECT_EQ(language.SelectedLanguage(), c.loaded);
        EXPECT_EQ(GameManager::Language.Options, gametest::textOf(c.loaded, "options"));
        EXPECT_EQ(host().settings().getString("language"), c.loaded);
    }
}

TEST_F(ReadLanguageTest, SwitchingRaisesBothEventsOnceWithTheOldNameFirstAndTheCurrentFlagDoesNothing) {
    ReadLanguage& language = start("en_GB.UTF-8");
    int owner = 0;
    std::vector<std::string> seen;
    // At this event the new texts are loaded but the name is still the old one, hence "finished
    // English French options". The name has changed by the time updatedLanguage is raised.
    ReadLanguage::finishedChange.join(&owner, [&] {
        seen.push_back("finished " + language.SelectedLanguage() + " " + GameManager::Language.Options);
    });
    ReadLanguage::updatedLanguage.join(&owner, [&] { seen.push_back("updated " + language.SelectedLanguage()); });
    auto& flags = host().createElement("Flags").add<ChangeLanguage>();

    flags.ActiveFrances();
    EXPECT_EQ(seen, (std::vector<std::string>{"finished English French options", "updated French"}));
    EXPECT_EQ(host().settings().getString("language"), "French");

    seen.clear();
    flags.ActiveFrances();
    EXPECT_TRUE(seen.empty()) << "the language already current is not loaded again";

    // The lambdas refer to locals of this test while the events are static, so they have to leave
    // before it ends.
    ReadLanguage::finishedChange.leaveAll(&owner);
    ReadLanguage::updatedLanguage.leaveAll(&owner);
}

TEST_F(ReadLanguageTest, AnUnavailableLanguageAskedByNameLeavesTheCurrentOne) {
    // The file names Tzeltal alone. Nahuatl is not mentioned and stays available, as the switch
    // further down shows.
    ReadLanguage& language = start("fr_FR.UTF-8", R"({"Tzeltal":false})");
    // SelectedLanguage with a name switches; without an argument it returns the current name.
    language.SelectedLanguage(std::string("Tzeltal"));
    EXPECT_EQ(language.SelectedLanguage(), "French");
    EXPECT_EQ(GameManager::Language.Options, "French options");
    language.SelectedLanguage(std::string("Nahuatl"));
    EXPECT_EQ(GameManager::Language.Options, "Nahuatl options");
}

TEST_F(ReadLanguageTest, AnUnreadableAvailabilityFileOffersAllSixAndSaysSo) {
    // Four ways to fail: no text, no JSON, JSON of the wrong kind and JSON cut off in the middle.
    for (const char* text : {"", "not json", "[false]", "{\"Spanish\":"}) {
        SCOPED_TRACE(text);
        headless.reset();
        gametest::resetLanguageState();
        // Without this false, the true expected below could simply be the starting value.
        AvailableLanguage::_dataAv.Spanish = false;  // left from an earlier read
        headless.emplace(host::HostOptions{.dataFolder = folder.path(), .echoLog = false});
        // The text has to be there before the component is added, since the result is checked
        // without running a frame.
        host().resources().addText(AvailableLanguage::kResource, text);
        host().createElement("Languages").add<AvailableLanguage>();
        EXPECT_TRUE(AvailableLanguage::_dataAv.Spanish);
        EXPECT_TRUE(host().log().contains("Error reading Available Languages."));
    }
}

TEST_F(ReadLanguageTest, AMissingLanguageFileKeepsTheTextsInUse) {
    ReadLanguage& language = start("es_ES.UTF-8");
    // Turns only the Portuguese entry to a path without a file; the enumerator serves as index
    // into the list.
    language.languageFiles_mobile[static_cast<std::size_t>(Languages::Portuguese)] = "languages/Missing";
    language.SelectedLanguage(std::string("Portuguese"));
    EXPECT_EQ(GameManager::Language.Options, "Spanish options");
    // A failed load must leave texts, current language and stored choice together on Spanish. If
    // only one moved on, the next start could differ from what the screen shows now.
    EXPECT_EQ(ReadLanguage::currentLanguage, Languages::Spanish);
    EXPECT_EQ(host().settings().getString("language"), "Spanish");
}

}  // namespace
