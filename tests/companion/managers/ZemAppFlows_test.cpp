// The companion manager's flows against a fake service on 127.0.0.1, real files and the
// headless host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/PluginWrapper.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/managers/ZemDebug.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/support/CompanionState.hpp"
#include "companion/support/FakeZemService.hpp"
#include "companion/ui/GameRecommendationsPanel.hpp"
#include "companion/ui/GameRecommendationsReceived.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/TrophiesPanel.hpp"
#include "companion/ui/VersionUpdatePanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Button.hpp"
#include "host/Files.hpp"
#include "host/Platform.hpp"
#include "host/RawImage.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"

namespace {

using Orvex::Framework::Managers::PluginWrapper;
using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Managers::ZemAppPluginBridge;
using Orvex::Framework::Managers::ZemDebug;
using Orvex::Framework::Managers::ZemSaveCache;
using Orvex::Framework::Utils::OrvexSerialization;
using Cache = ZemApp::ReportSessionsData;
namespace UI = Orvex::Framework::UI;

// Comes back as the text "7" in the request forms and in the console line "Game ID: 7".
constexpr int kGameId = 7;

// Gives each test a fake service, two folders and one run of the application at a time. The
// service and the folders outlive a run, which lets restart() show what a later start finds on the
// device. The manager and ui pointers refer into the current run and are worthless once it is
// reset.
class ZemAppFlowsTest : public testsupport::CompanionTest {
protected:
    testsupport::TempFolder folder{"zemappflows"};
    testsupport::TempFolder shared{"zemappflows-device"};
    // Its request list goes on across restart(), so counts and collected reports cover all runs of
    // a test, not just the current one.
    testsupport::FakeZemService service;
    std::unique_ptr<host::headless::HeadlessHost> run;
    ZemApp* manager = nullptr;
    UI::ZemAppUI* ui = nullptr;

    // The token, the service address and the shared folder are set before startRun(), so that they
    // are in place when the manager is created.
    void SetUp() override {
        ::setenv(ZemAppConfig::kTokenVariable, testsupport::FakeZemService::kAppToken, 1);
        service.useAsService();
        ZemAppPluginBridge::SetSharedFolder(shared.path());
        startRun();
    }
    // Creates the host and adds the manager, but runs no frame. A test can therefore call
    // Initialize itself, set flags or add panels before the manager's own start-up gets going.
    // Sessions left by an earlier run are already recovered by the time this returns.
    void startRun() {
        run = std::make_unique<host::headless::HeadlessHost>(
            host::HostOptions{.dataFolder = folder.path(), .echoLog = false});
        run->tieNetwork(service.peer());
        manager = &h().createElement("ZemApp").add<ZemApp>();
        manager->gameID = kGameId;
        manager->debug = true;
        companionUi();
    }
    // The application ends and starts again on the same device: class-wide state starts over.
    void restart() {
        // Ends the host without a pause or a quit, as a kill would. The reset below wipes the
        // class-wide state, so the service address and the shared folder have to be given again,
        // and ui is cleared because it pointed into the host that is gone. Tests must also set the
        // player again.
        run.reset();
        ui = nullptr;
        testsupport::resetCompanionState();
        service.useAsService();
        ZemAppPluginBridge::SetSharedFolder(shared.path());
        startRun();
    }
    // The host goes first, while the shared folder and the token that its objects were created
    // with are still set.
    void TearDown() override {
        run.reset();
        ZemAppPluginBridge::SetSharedFolder(std::nullopt);
        ::unsetenv(ZemAppConfig::kTokenVariable);
    }

    host::Host& h() { return run->host(); }

    // Creates the UI once per run and then returns the same one. A second call must not add
    // another element.
    UI::ZemAppUI& companionUi() {
        if (!ui) ui = &h().createElement("ZemAppUI").add<UI::ZemAppUI>();
        return *ui;
    }
    // The panel becomes a child of the UI element but is not hooked up: the caller stores it in
    // the matching field of the UI, otherwise the manager's flows have no way to it through the
    // UI.
    template <class Panel>
    Panel& addPanel(const std::string& name) {
        return h().createElement(name, &companionUi().element()).add<Panel>();
    }

    // Names start with a slash, as in "/gameSave_1234.db". It is cut off because joining a folder
    // with an absolute path drops the folder. Gives nothing if there is no such file, which tests
    // use to show that a file was removed.
    std::optional<std::string> read(const std::string& name) const {
        return host::Files::readFile(folder.path() / name.substr(1));
    }
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // return.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder.path() / name.substr(1), std::ios::binary) << text;
    }
    // Gives nothing both for a missing file and for text that cannot be read as a cache. A test
    // that expects a removed file therefore uses read() instead.
    std::optional<Cache> readCache(const std::string& name) const {
        const auto text = read(name);
        return text ? OrvexSerialization::FromJson<Cache>(*text) : std::nullopt;
    }
    // One inner list per session, in the order of the file, so a comparison checks the order of
    // the sessions as well as that of their texts.
    static std::vector<std::vector<std::string>> infosOf(const Cache& cache) {
        std::vector<std::vector<std::string>> out;
        for (const auto& s : cache.game_sessions) out.push_back(s.game_info);
        return out;
    }

    // Advances the host until the condition holds and returns false if the time runs out first.
    // Answers come in while the host advances, so a plain loop around the condition would never
    // end.
    bool runUntil(const std::function<bool()>& condition, float seconds = 6.0f) {
        return run->advanceUntil(condition, seconds);
    }
    // Lets every request of the manager and the cache end.
    bool settle() {
        // Both counts have to be zero, since the manager and the save cache run requests of their
        // own. The cache's instance is looked up on each call because it may be created, or still
        // be missing, while the host advances.
        return runUntil([&] {
            const ZemSaveCache* cache = ZemSaveCache::instance;
            return manager->runningTasks() == 0 && (!cache || cache->runningTasks() == 0);
        });
    }
};

// ---- game sessions -------------------------------------------------------------------------------

TEST_F(ZemAppFlowsTest, APauseBeforeInitializeRecordsNothing) {
    ZemApp::SetGameInfo("too early");
    h().applicationPause(true);
    h().applicationPause(false);
    EXPECT_FALSE(ZemApp::currentGameSesion);
    EXPECT_FALSE(read("/sessionsCache_0.db"));

    // Opens the session. Before this call there is no current session, so texts have nowhere to go
    // and a pause has nothing to cache.
    manager->Initialize(false);
    ASSERT_TRUE(ZemApp::currentGameSesion);
    EXPECT_TRUE(ZemApp::currentGameSesion->game_info.empty());
    h().applicationPause(true);
    const auto cache = readCache("/sessionsCache_0.db");
    ASSERT_TRUE(cache);
    // The expected value is one session with no texts, which differs from a cache without
    // sessions.
    EXPECT_EQ(infosOf(*cache), (std::vector<std::vector<std::string>>{{}})) << "the early text was dropped";
}

TEST_F(ZemAppFlowsTest, TwoPausesAsTheDefaultPlayerLeaveTwoSessionsEachWithItsOwnTexts) {
    manager->Initialize(false);
    const std::string firstStart = ZemApp::currentGameSesion->date_start;
    ZemApp::SetGameInfo(R"({"level":1})");
    ZemApp::SetGameInfo(R"({"level":2})");
    // Saved once, during the first session, yet the loop below expects it in both: a new session
    // starts with the latest saved data.
    ZemApp::SaveGameData(R"({"BestScore":40})");
    h().applicationPause(true);

    // The pause cached the first session; the resume opens the second with an empty list of texts.
    // Carrying the texts over would report levels 1 and 2 twice.
    h().applicationPause(false);
    ASSERT_TRUE(ZemApp::currentGameSesion);
    EXPECT_TRUE(ZemApp::currentGameSesion->game_info.empty());
    EXPECT_EQ(ZemApp::currentGameSesion->game_id, kGameId);
    // Equal dates must be allowed, because the date text ends with whole seconds and both sessions
    // can start within the same one.
    EXPECT_GE(ZemApp::PHPStringToDateTime(ZemApp::currentGameSesion->date_start),
              ZemApp::PHPStringToDateTime(firstStart));
    ZemApp::SetGameInfo(R"({"level":3})");
    h().applicationPause(true);

    const auto cache = readCache("/sessionsCache_0.db");
    ASSERT_TRUE(cache);
    EXPECT_EQ(infosOf(*cache),
              (std::vector<std::vector<std::string>>{{R"({"level":1})", R"({"level":2})"}, {R"({"level":3})"}}));
    for (const auto& s : cache->game_sessions) {
        EXPECT_EQ(s.player_id, "0");
        EXPECT_EQ(s.game_id, kGameId);
        EXPECT_EQ(s.game_data, R"({"BestScore":40})");
        EXPECT_EQ(s.user_agent, h().platform().osDescription());
        EXPECT_LE(ZemApp::PHPStringToDateTime(s.date_start), ZemApp::PHPStringToDateTime(s.date_end));
        // Reading the date and writing it again must give the same text, which shows that the
        // stored date has the exact format the service is sent.
        EXPECT_EQ(ZemApp::DateTimeToPHPString(ZemApp::PHPStringToDateTime(s.date_end)), s.date_end);
    }
    settle();
    EXPECT_TRUE(service.requests().empty()) << "the default player's resume does not flush";
}

TEST_F(ZemAppFlowsTest, ALoggedInPlayersInitializeClaimsTheDefaultSessionsAndReportsThem) {
    manager->Initialize(false);
    ZemApp::SetGameInfo("offline 1");
    h().applicationPause(true);
    h().applicationPause(false);
    ZemApp::SetGameInfo("offline 2");
    h().applicationPause(true);
    // Makes sure that the claim below has two sessions to work on, both stored under player 0.
    ASSERT_EQ(readCache("/sessionsCache_0.db")->game_sessions.size(), 2u);

    restart();
    ZemApp::SetPlayerData(ZemApp::PlayerData(testsupport::FakeZemService::kPlayerId, "luna"));
    // Holds back the answer, because a successful report removes the cache file. Without the hold,
    // the claimed sessions could be gone before they are looked at.
    service.hold("/game/reportsessions");
    manager->Initialize(true);
    // Checked with no frame in between: the claim takes place inside Initialize, before a report
    // is answered.
    EXPECT_FALSE(read("/sessionsCache_0.db"));
    const auto claimed = readCache("/sessionsCache_1234.db");
    ASSERT_TRUE(claimed);
    EXPECT_EQ(infosOf(*claimed), (std::vector<std::vector<std::string>>{{"offline 1"}, {"offline 2"}}));
    // Moving the file is not enough. Each session carries its player's id, and the claim has to
    // change it from "0" to "1234" in all of them.
    for (const auto& s : claimed->game_sessions) EXPECT_EQ(s.player_id, "1234");
    EXPECT_EQ(ZemApp::currentGameSesion->player_id, "1234");

    ASSERT_TRUE(runUntil([&] { return !service.requestsTo("/game/reportsessions").empty(); }));
    const auto report = service.lastRequestTo("/game/reportsessions");
    // The value of the first form field is the cache file's text, character for character. The
    // file still exists here because the answer is held.
    EXPECT_EQ(report->form.at(0).second, *read("/sessionsCache_1234.db"));
    service.release("/game/reportsessions");
    ASSERT_TRUE(settle());
    EXPECT_FALSE(read("/sessionsCache_1234.db")) << "answered 1000";

    // A resume of a logged-in player flushes again.
    h().applicationPause(true);
    h().applicationPause(false);
    // The count includes the first report, so 2 means that the resume sent one more.
    ASSERT_TRUE(runUntil([&] { return service.requestsTo("/game/reportsessions").size() == 2; }));
    settle();
}

// ---- a run cut short ---------------------------------------------------------------------------

TEST_F(ZemAppFlowsTest, ARunCutShortLeavesItsSessionWhichTheNextStartCachesOnceBeforeItsOwn) {
    manager->Initialize(false);
    const std::string started = ZemApp::currentGameSesion->date_start;
    ZemApp::SaveGameData(R"({"BestScore":60})");
    ZemApp::SetGameInfo("level 1");
    ZemApp::SetGameInfo("level 2");
    // Nothing has paused the game yet. The running copy is brought up to date as the texts come
    // in, which is why a kill at this point loses neither text.
    const auto running = OrvexSerialization::FromJson<ZemApp::GameSessionData>(*read("/runningSession_0.db"));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->game_info, (std::vector<std::string>{"level 1", "level 2"}));
    EXPECT_EQ(running->date_start, started);
    EXPECT_EQ(running->game_data, R"({"BestScore":60})");
    EXPECT_FALSE(read("/sessionsCache_0.db"));

    restart();  // killed: neither a pause nor a quit
    // The session is recovered while the manager is created: no frame has run and Initialize has
    // not been called.
    const auto recovered = readCache("/sessionsCache_0.db");
    ASSERT_TRUE(recovered);
    ASSERT_EQ(recovered->game_sessions.size(), 1u);
    // Compares the full JSON, so recovery may not alter a field, the end date included.
    EXPECT_EQ(OrvexSerialization::ToJson(recovered->game_sessions[0]), OrvexSerialization::ToJson(*running));
    EXPECT_FALSE(read("/runningSession_0.db"));
    EXPECT_TRUE(h().log().contains("The session of a run that did not end, started " + started + ", is cached"));

    // With the running copy gone, another start finds nothing to recover and the count stays at
    // one.
    restart();
    EXPECT_EQ(readCache("/sessionsCache_0.db")->game_sessions.size(), 1u) << "once";
    manager->Initialize(false);
    ZemApp::SetGameInfo("level 3");
    h().applicationPause(true);
    // The recovered session comes first, then the one of this run, so the cache stays in the order
    // of play.
    EXPECT_EQ(infosOf(*readCache("/sessionsCache_0.db")),
              (std::vector<std::vector<std::string>>{{"level 1", "level 2"}, {"level 3"}}));
    EXPECT_FALSE(read("/runningSession_0.db")) << "a run that ends normally leaves none";
    // The pause removed the running copy after caching the session, so this start adds nothing to
    // the two that are there.
    restart();
    EXPECT_EQ(readCache("/sessionsCache_0.db")->game_sessions.size(), 2u);
}

TEST_F(ZemAppFlowsTest, ASessionCachedJustBeforeTheKillIsNotCachedAgain) {
    manager->Initialize(false);
    ZemApp::SetGameInfo("level 1");
    // Taken after the first text, so this copy lacks "level 2", which the cached session will
    // have.
    const auto running = read("/runningSession_0.db");
    ASSERT_TRUE(running);
    ZemApp::SetGameInfo("level 2");
    h().applicationPause(true);
    // Killed between caching the session and removing its running copy, an older one here.
    write("/runningSession_0.db", *running);
    restart();
    // The two versions have different texts, so comparing whole sessions would miss the match and
    // cache a second one. The fuller version, with both levels, is the one that stays.
    EXPECT_EQ(infosOf(*readCache("/sessionsCache_0.db")),
              (std::vector<std::vector<std::string>>{{"level 1", "level 2"}}));
    EXPECT_FALSE(read("/runningSession_0.db"));
}

TEST_F(ZemAppFlowsTest, CutShortSessionsGoToTheirOwnPlayersAndAreReportedOnceEach) {
    // The default player plays offline and the run is killed.
    manager->Initialize(false);
    ZemApp::SetGameInfo("offline level");
    restart();
    EXPECT_EQ(infosOf(*readCache("/sessionsCache_0.db")), (std::vector<std::vector<std::string>>{{"offline level"}}));

    // A player logs in: the claim takes the recovered session along; then this run is killed too.
    ZemApp::SetPlayerData(ZemApp::PlayerData(testsupport::FakeZemService::kPlayerId, "luna"));
    manager->Initialize(true);
    // The claimed session is reported and its file removed here, before the next session gets its
    // text. The two sessions therefore travel in separate reports.
    ASSERT_TRUE(settle());
    EXPECT_FALSE(read("/sessionsCache_0.db"));
    ZemApp::SetGameInfo("online level");
    // The running copy carries the player's id in its name, like the cache files.
    EXPECT_TRUE(read("/runningSession_1234.db"));
    restart();

    // The next start recovers it for its player, though nobody has logged in yet.
    EXPECT_FALSE(read("/sessionsCache_0.db"));
    // No player is set after the restart, so recovery has to take the player from what was stored.
    // Going by the current player would put the session into the default player's cache.
    const auto recovered = readCache("/sessionsCache_1234.db");
    ASSERT_TRUE(recovered);
    EXPECT_EQ(infosOf(*recovered), (std::vector<std::vector<std::string>>{{"online level"}}));
    EXPECT_EQ(recovered->game_sessions.at(0).player_id, "1234");
    ZemApp::SetPlayerData(ZemApp::PlayerData(testsupport::FakeZemService::kPlayerId, "luna"));
    manager->Initialize(true);
    ASSERT_TRUE(settle());

    std::vector<std::vector<std::string>> reported;
    // Goes through the reports of all runs, since the service keeps its list across restarts. A
    // session that was sent twice would show up twice in the result.
    for (const auto& report : service.requestsTo("/game/reportsessions")) {
        const auto sent = OrvexSerialization::FromJson<Cache>(report.form.at(0).second);
        ASSERT_TRUE(sent);
        for (const auto& s : sent->game_sessions) {
            EXPECT_EQ(s.player_id, "1234");
            reported.push_back(s.game_info);
        }
    }
    // One entry each: the first was played as player 0 and claimed later, the second was played as
    // 1234 and recovered.
    EXPECT_EQ(reported, (std::vector<std::vector<std::string>>{{"offline level"}, {"online level"}}));
    EXPECT_FALSE(read("/sessionsCache_1234.db"));
}

// ---- flushes -------------------------------------------------------------------------------------

TEST_F(ZemAppFlowsTest, WhileAReportIsOnItsWayResumesSendNoSessionTwice) {
    ZemApp::SetPlayerData(ZemApp::PlayerData(testsupport::FakeZemService::kPlayerId, "luna"));
    service.hold("/game/reportsessions");
    manager->Initialize(true);
    ASSERT_TRUE(runUntil([&] { return !service.requestsTo("/game/reportsessions").empty(); }));
    // The report has to be held before the loop starts; otherwise its answer could arrive early
    // and later resumes would be free to flush.
    ASSERT_TRUE(service.waitUntilHeld("/game/reportsessions"));

    // A slow service and a child who switches away and back often.
    constexpr int kSessions = 12;
    // Each round caches one session at the pause and gives the manager a reason to flush at the
    // resume.
    for (int i = 0; i < kSessions; ++i) {
        ZemApp::SetGameInfo("session " + std::to_string(i));
        h().applicationPause(true);
        h().applicationPause(false);
        run->frame();
        // Stays at 0 although the first report is still unanswered, so that report is not among
        // the cache's tasks. A 1 would mean that a resume had started another flush.
        EXPECT_EQ(ZemSaveCache::instance->runningTasks(), 0u) << "no second flush has started";
    }
    service.release("/game/reportsessions");
    ASSERT_TRUE(settle());
    EXPECT_EQ(service.requestsTo("/game/reportsessions").size(), 1u);
    // The answer to the first report may remove just what that report carried. Deleting the whole
    // file here would lose the twelve sessions cached in the meantime.
    EXPECT_EQ(readCache("/sessionsCache_1234.db")->game_sessions.size(), static_cast<std::size_t>(kSessions))
        << "the sessions wait for the next flush";

    // This pause adds a thirteenth session, one without texts, and the resume sends it along with
    // the twelve.
    h().applicationPause(true);
    h().applicationPause(false);
    ASSERT_TRUE(runUntil([&] { return service.requestsTo("/game/reportsessions").size() == 2; }));
    ASSERT_TRUE(settle());
    // Collects texts, not sessions, so sessions without texts leave no trace and the result can be
    // compared with the numbered ones alone.
    std::vector<std::string> reported;
    for (const auto& report : service.requestsTo("/game/reportsessions")) {
        const auto sent = OrvexSerialization::FromJson<Cache>(report.form.at(0).second);
        ASSERT_TRUE(sent);
        for (const auto& s : sent->game_sessions)
            reported.insert(reported.end(), s.game_info.begin(), s.game_info.end());
    }
    std::vector<std::string> expected;
    for (int i = 0; i < kSessions; ++i) expected.push_back("session " + std::to_string(i));
    EXPECT_EQ(reported, expected);
    EXPECT_FALSE(read("/sessionsCache_1234.db"));
}

TEST_F(ZemAppFlowsTest, SessionsAreTracedOnTheConsole) {
    // The console names its line by template, so the template has to be registered before a line
    // is written. Its Text component is what shown() reads.
    h().registerTemplate("ConsoleLine", [](host::Element& line) { line.add<host::Text>(); });
    auto& console = h().createElement("ZemDebug").add<ZemDebug>();
    console.deugTextPrefab = "ConsoleLine";
    console.content = &h().createElement("Content", &console.element());
    const auto shown = [&] {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < console.content->childCount(); ++i)
            lines.push_back(console.content->child(i).get<host::Text>()->text());
        return lines;
    };
    // Looks for one full line, colour tags included, and ignores its position and the lines around
    // it. Further console output does not upset the test.
    const auto has = [&](const std::string& line) {
        const auto lines = shown();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };

    // Comes after the console has been set up, because the session's first lines are written
    // during this call.
    manager->Initialize(false);
    const std::string started = ZemApp::currentGameSesion->date_start;
    EXPECT_TRUE(has("Session started: " + started));
    EXPECT_TRUE(has("Game ID: 7"));
    EXPECT_TRUE(has("Player ID: 0"));
    h().applicationPause(true);
    EXPECT_TRUE(has("<color=cyan>Application pause True</color>"));
    // The ended session is still the current one during the pause, now with its end date. The
    // resume replaces it.
    EXPECT_TRUE(has("Session ended: " + ZemApp::currentGameSesion->date_end));
    h().applicationPause(false);
    EXPECT_TRUE(has("<color=cyan>Application pause False</color>"));
}

// ---- save data -----------------------------------------------------------------------------------

TEST_F(ZemAppFlowsTest, LoadGameDataTakesTheNewerOfDeviceAndServiceTheServiceWinningTies) {
    // One round per case: a save on the device, an answer from the service, and the progress that
    // the caller should get.
    struct Case {
        const char* name;
        std::optional<std::string> localDate;   // none: no save on the device
        std::optional<std::string> serverDate;  // none: the request fails
        const char* expected;
        // True if the service's save replaces the one on the device. It is false for "no save on
        // the device": the caller gets the service's progress, but no file is written.
        bool serviceStored;
    };
    // One second is enough to be newer, and a tie goes to the service. A date that is empty or
    // past the year 9999 loses on either side, whatever the other side has.
    const Case cases[] = {
        {"device newer", "2024-05-02 08:00:00", "2024-05-01 08:00:00", "device", false},
        {"service newer", "2024-05-01 08:00:00", "2024-05-01 08:00:01", "service", true},
        {"equal dates", "2024-05-01 08:00:00", "2024-05-01 08:00:00", "service", true},
        {"service without a date", "2024-05-01 08:00:00", "", "device", false},
        // Past year 9999 is no date; read as a wrapped year these would count as newer.
        {"service date past year 9999", "2024-05-01 08:00:00", "70000-01-01 00:00:00", "device", false},
        {"device date past year 9999", "70000-01-01 00:00:00", "2024-05-01 08:00:00", "service", true},
        {"no save on the device", std::nullopt, "2020-01-01 00:00:05", "service", false},
        {"service unreachable", "2024-05-01 08:00:00", std::nullopt, "device", false},
    };
    ZemApp::SetPlayerData(ZemApp::PlayerData("1234", "luna"));
    manager->Initialize(true);
    // Lets the requests from Initialize end first, so that they do not mix with those of the
    // cases.
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A save from the round before would otherwise count as the device's save.
        ZemSaveCache::ClearCache();
        if (c.localDate) ZemSaveCache::SaveGameData(ZemApp::GameData("device", *c.localDate));
        if (c.serverDate)
            service.answerJson("/game/loadgame",
                               R"({"s":200,"m":"OK","game_data":"service","date_end":")" + *c.serverDate + "\"}");
        else
            service.dropConnection("/game/loadgame");

        std::vector<std::string> results;
        ZemApp::LoadGameData([&](std::string progress) { results.push_back(std::move(progress)); });
        // The answer comes later here, since the service has to be asked first. Comparing the
        // whole list after settling shows that the callback ran exactly once.
        ASSERT_TRUE(runUntil([&] { return !results.empty(); }));
        settle();
        EXPECT_EQ(results, std::vector<std::string>{c.expected});
        const auto saved = read("/gameSave_1234.db");
        if (c.serviceStored) {
            ASSERT_TRUE(saved);
            EXPECT_EQ(OrvexSerialization::FromJson<ZemApp::GameData>(*saved)->game_data, "service");
            // The copy in memory has to follow the file, or a later comparison of dates would use
            // the old save.
            EXPECT_EQ(ZemSaveCache::gameSaveData()->date_end, *c.serverDate);
        } else if (c.localDate) {
            EXPECT_EQ(OrvexSerialization::FromJson<ZemApp::GameData>(*saved)->game_data, "device");
        } else {
            EXPECT_FALSE(saved) << "nothing is stored";
        }
    }
    const auto request = service.lastRequestTo("/game/loadgame");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->form, (testsupport::Fields{{"player_id", "1234"}, {"game_id", "7"}}));
}

TEST_F(ZemAppFlowsTest, LoadGameDataUsesTheDeviceSaveForTheDefaultPlayerAndOffline) {
    struct Case {
        const char* name;
        const char* playerId;
        bool online;
        bool hasSave;
        const char* expected;
    };
    const Case cases[] = {
        {"default player online", "0", true, true, "device"},
        {"logged in offline", "1234", false, true, "device"},
        {"logged in offline without a save", "1234", false, false, ""},
        {"default player without a save", "0", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZemApp::SetPlayerData(ZemApp::PlayerData(c.playerId, "someone"));
        ZemSaveCache::ClearCache();
        // Initialize is not called in this test, so the session is started directly, for the
        // player set above.
        ZemApp::StartGameSession(kGameId);
        // Set after the session has started, so that nothing in that call can change what the case
        // asks for.
        ZemApp::internetAvailable = c.online;
        if (c.hasSave) ZemSaveCache::SaveGameData(ZemApp::GameData("device", "2024-01-01 00:00:00"));
        std::vector<std::string> results;
        ZemApp::LoadGameData([&](std::string progress) { results.push_back(std::move(progress)); });
        // No frame has run since the call, so the callback was called from inside LoadGameData.
        // Without a save it is still called, with an empty text, so a caller never waits in vain.
        EXPECT_EQ(results, std::vector<std::string>{c.expected}) << "answered at once";
    }
    settle();
    // Covers the default player with a connection as well: being online is not enough, the service
    // is asked for a logged-in player.
    EXPECT_TRUE(service.requestsTo("/game/loadgame").empty());
}

// ---- start-up ------------------------------------------------------------------------------------

TEST_F(ZemAppFlowsTest, WithoutConnectionTheStartUpPlaysOfflineAsTheDefaultPlayer) {
    // The connection check fails, which is how the start-up learns that it is offline.
    service.dropConnection(testsupport::FakeZemService::kConnectionCheck);
    auto& login = addPanel<UI::LoginPanel>("LoginPanel");
    // The login panel is hooked up so that the check below means something: the start-up could
    // show it, but does not when offline.
    companionUi().loginPanel = &login;
    // Initialize is not called by the test. The manager's own start-up has to get there as the
    // host advances.
    ASSERT_TRUE(runUntil([] { return ZemApp::isInitialized(); }));
    EXPECT_FALSE(ZemApp::internetAvailable);
    ASSERT_TRUE(ZemApp::currentGameSesion);
    EXPECT_EQ(ZemApp::currentGameSesion->player_id, "0");
    EXPECT_EQ(ZemApp::currentGameSesion->game_id, kGameId);
    EXPECT_FALSE(login.element().activeSelf());
    EXPECT_EQ(service.requestsTo(testsupport::FakeZemService::kConnectionCheck).size(), 2u)
        << "one check before the version, one before choosing the player";
    EXPECT_TRUE(service.requestsTo("/game/validate_version").empty());
}

TEST_F(ZemAppFlowsTest, OnlineTheStartUpChecksTheVersionAndWaitsAtTheLoginPanel) {
    auto& login = addPanel<UI::LoginPanel>("LoginPanel");
    login.versionLabel = &h().createElement("Version", &login.element()).add<host::Text>();
    companionUi().loginPanel = &login;
    run->frame();
    EXPECT_EQ(login.versionLabel->text(), "v3.0.1");
    ASSERT_TRUE(runUntil([&] { return login.element().activeSelf(); }));
    // Gives the start-up another second in which it could wrongly go on. It has to wait at the
    // panel, because no player has been chosen.
    run->advance(1.0f);
    EXPECT_FALSE(ZemApp::isInitialized());
    EXPECT_TRUE(ZemApp::internetAvailable);
    const auto version = service.lastRequestTo("/game/validate_version");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->form,
              (testsupport::Fields{
                  {"so", ZemApp::OperativeSystem()}, {"game_id", "7"}, {"version", h().platform().versionText()}}));
}

TEST_F(ZemAppFlowsTest, ANewerVersionStopsTheStartUpBehindTheUpdatePanelWithThePlatformsLink) {
    struct Case {
        host::PlatformKind platform;
        const char* link;
    };
    const Case cases[] = {
        {host::PlatformKind::Android, "https://play.example.com/fs"},
        {host::PlatformKind::IPhone, "https://apps.example.com/fs"},
        {host::PlatformKind::WindowsDesktop, "https://ms.example.com/fs"},
        {host::PlatformKind::LinuxDesktop, "https://play.example.com/fs"},
    };
    // The answer lists two entries. The links of the first are the ones expected; the second has a
    // different googleplay link, which would give the test away if the wrong entry were used.
    service.answerJson("/game/validate_version",
                       R"({"s":200,"m":"NEW","version":[{"appstore":"https://apps.example.com/fs","ios_version":"2",)"
                       R"("googleplay":"https://play.example.com/fs","android_version":"2",)"
                       R"("windows_store":"https://ms.example.com/fs","windows_version":"2"},)"
                       R"({"googleplay":"https://old.example.com"}]})");
    // The flag is up for one frame, so the manager's start-up finds the work done and ends. It is
    // then lowered again, because the test checks that the update panel keeps it down.
    ZemApp::_isInitialized = true;  // the manager's own start-up stays out of this test
    run->frame();
    ZemApp::_isInitialized = false;
    // Linux has no link of its own in the answer and gets the googleplay one, the same as Android.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        auto& panel = addPanel<UI::VersionUpdatePanel>("VersionUpdatePanel");
        companionUi().versionUpdatePanel = &panel;
        run->frame();  // hidden on its first frame
        h().platform().setKind(c.platform);
        // The service's list grows from round to round, so the check compares with the count at
        // the start of this round instead of with zero.
        const std::size_t checksBefore = service.requestsTo(testsupport::FakeZemService::kConnectionCheck).size();
        // Calls the step that follows a successful connection check directly, so no check is sent
        // in this round.
        manager->CheckVersionInternetConnectionOKDelegate();
        ASSERT_TRUE(runUntil([&] { return panel.element().activeSelf(); }));
        EXPECT_EQ(panel.link, c.link);
        EXPECT_EQ(panel.element().localScale().x, 0.0f) << "it pops in only after half a second";
        // The panel is active but still has scale 0 after 0.4 seconds, short of the half second.
        // After another second, 1.4 in all, the animation has ended at scale 1.
        run->advance(0.4f);
        EXPECT_EQ(panel.element().localScale().x, 0.0f);
        run->advance(1.0f);
        EXPECT_EQ(panel.element().localScale().x, 1.0f);
        EXPECT_FALSE(ZemApp::isInitialized());
        EXPECT_EQ(service.requestsTo(testsupport::FakeZemService::kConnectionCheck).size(), checksBefore)
            << "the start-up goes no further";
        panel.element().destroy();
        run->frame();
    }
}

TEST_F(ZemAppFlowsTest, TheTrophiesAnswerDecidesWhetherThePanelShowsBeforeTheStartUpEnds) {
    struct Case {
        const char* name;
        testsupport::Reply reply;
        bool panelShows;
    };
    // Just a readable answer with trophies opens the panel. The last case has a body that reports
    // three, but its HTTP status is 500, so the body must not count.
    const Case cases[] = {
        {"no trophies", testsupport::Reply(200, R"({"s":200,"m":"OK","trophies":0})"), false},
        {"three trophies", testsupport::Reply(200, R"({"s":200,"m":"OK","trophies":3})"), true},
        {"unreadable", testsupport::Reply(200, "<html>oops</html>"), false},
        {"service error", testsupport::Reply(500, R"({"s":200,"trophies":3})"), false},
    };
    ZemApp::SetPlayerData(ZemApp::PlayerData("1234", "luna"));
    ZemApp::internetAvailable = true;
    ZemApp::_isInitialized = true;  // keeps the manager's own start-up out of this test
    run->frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before ended with the flag set, which would satisfy the wait below at once.
        ZemApp::_isInitialized = false;
        auto& panel = addPanel<UI::TrophiesPanel>("TrophiesPanel");
        panel.trophiesAmount = &h().createElement("Amount", &panel.element()).add<host::Text>();
        companionUi().trophiesPanel = &panel;
        run->frame();
        service.answer("/game/trophies", c.reply);
        manager->getTrophies();
        // Waits for either outcome, so that a wrong one fails at the checks below instead of
        // running into the time limit.
        ASSERT_TRUE(runUntil([&] { return ZemApp::isInitialized() || panel.element().activeSelf(); }));
        settle();
        EXPECT_EQ(panel.element().activeSelf(), c.panelShows);
        // The panel and the end of the start-up exclude each other: while the panel is open the
        // start-up waits, and closing the panel completes it.
        EXPECT_EQ(ZemApp::isInitialized(), !c.panelShows);
        if (c.panelShows) {
            EXPECT_EQ(panel.trophiesAmount->text(), "3");
            panel.Close();
            ASSERT_TRUE(runUntil([] { return ZemApp::isInitialized(); }));
        }
        const auto request = service.lastRequestTo("/game/trophies");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->form, (testsupport::Fields{{"game_id", "7"}, {"player_id", "1234"}}));
        panel.element().destroy();
        run->frame();
    }
}

// ---- recommendations -----------------------------------------------------------------------------

TEST_F(ZemAppFlowsTest, RecommendationsWithNothingToShowAnswerFalseAndAskTheService) {
    ZemApp::_isInitialized = true;
    // The call answers at once with what it has, and its side effect is a request for
    // recommendations, so that a later call may find some.
    EXPECT_FALSE(ZemApp::RecommendationsAvailable());
    ASSERT_TRUE(runUntil([&] { return !service.requestsTo("/game/recomendations").empty(); }));
    settle();
    EXPECT_EQ(service.lastRequestTo("/game/recomendations")->form,
              (testsupport::Fields{{"so", ZemApp::OperativeSystem()}, {"game_id", "7"}}));
    EXPECT_FALSE(ZemApp::ishowingRecommendations());
    // With no views and no games, showing does nothing, and the flag that tells whether they are
    // on screen stays false.
    ZemApp::ShowRecommendations();
    EXPECT_FALSE(ZemApp::ishowingRecommendations());
}

// The online view with one entry and the single-game slot, the offline view beside it, and the panel.
struct RecommendationViews {
    // Both pointers refer to components that the host owns, so they are valid for the current run
    // and no longer.
    UI::GameRecommendationsReceived* online;
    UI::GameRecommendationsPanel* panel;
};

// Builds the views below the given root and leaves it to the caller to store them in the UI. The
// device's view sits on the same element as the online one, which is how a test finds it from
// there.
RecommendationViews addRecommendationViews(host::Host& h, host::Element& root) {
    auto& online = h.createElement("GameRecommendationsReceived", &root).add<UI::GameRecommendationsReceived>();
    online.element().add<PluginWrapper>();
    host::Element& go = h.createElement("Entry", &online.element());
    host::Element& picture = h.createElement("Picture", &go);
    // The picture and the button share one element, so a tap on the picture is a tap on the entry.
    online.game.push_back({&go, &h.createElement("Name", &go).add<host::Text>(), &picture.add<host::RawImage>(),
                           &picture.add<host::Button>()});
    go.setActive(false);
    online.onlyOne = &h.createElement("OnlyOne", &online.element());
    auto& panel = h.createElement("GameRecommendationsPanel", &root).add<UI::GameRecommendationsPanel>();
    return {&online, &panel};
}

TEST_F(ZemAppFlowsTest, TheTrophiesFlowEndsByAskingForFreshRecommendations) {
    const auto views = addRecommendationViews(h(), companionUi().element());
    companionUi().gameRecommendationsReceived = views.online;
    // Stands for recommendations left from an earlier answer. They must stay until the trophies
    // have been answered and then give way to the new request.
    views.online->available = true;
    ZemApp::SetPlayerData(ZemApp::PlayerData("1234", "luna"));
    ZemApp::_isInitialized = true;
    run->frame();
    // A valid answer without games, so the view has nothing to show and availability ends up
    // false.
    service.answerJson("/game/recomendations", R"({"s":700,"m":"OK","list_recom":[]})");
    manager->getTrophies();
    EXPECT_TRUE(views.online->available) << "until the trophies have been answered";
    ASSERT_TRUE(runUntil([&] { return !service.requestsTo("/game/recomendations").empty(); }));
    settle();
    EXPECT_FALSE(views.online->available);
    std::vector<std::string> order;
    // Keeps the two paths of interest and drops others, such as connection checks. The comparison
    // then shows their order and that each was asked for once.
    for (const auto& r : service.requests())
        if (r.path.ends_with("/game/trophies") || r.path.ends_with("/game/recomendations")) order.push_back(r.path);
    const std::string base = testsupport::FakeZemService::kBasePath;
    EXPECT_EQ(order, (std::vector<std::string>{base + "/game/trophies", base + "/game/recomendations"}));
}

TEST_F(ZemAppFlowsTest, ReadyOnlineRecommendationsAreShownWithoutAskingAgain) {
    const auto views = addRecommendationViews(h(), companionUi().element());
    companionUi().gameRecommendationsReceived = views.online;
    companionUi().gameRecommendationsPanel = views.panel;
    ZemApp::_isInitialized = true;
    run->frame();
    service.answerFile("/pictures/other.png", "picture");
    // The picture's address points at the fake service, so the download stays on this machine.
    service.answerJson("/game/recomendations", R"({"s":700,"m":"OK","list_recom":[{"icon":"","id":"9","imagename":")" +
                                                   service.url("/pictures/other.png") +
                                                   R"(","link_descarga":"https://store.example.com/9",)"
                                                   R"("mobile_icon":"","title":"Otro juego"}]})");
    manager->GetGameRecommendationsOnline();
    ASSERT_TRUE(runUntil([&] { return views.online->available; }));
    settle();
    EXPECT_EQ(views.online->game[0].name->text(), "Otro juego");
    // Remembers how often the service was asked, so that a request caused by showing the games
    // stands out at the end.
    const std::size_t asked = service.requestsTo("/game/recomendations").size();
    views.online->onlyOne->setActive(true);  // as the device's single game left it

    ZemApp::ShowRecommendations();
    // The entry was built hidden, so being active here is the work of ShowRecommendations. The
    // single-game slot has to go, or it would be shown together with the online entry.
    EXPECT_TRUE(views.online->game[0].go->activeSelf());
    EXPECT_FALSE(views.online->onlyOne->activeSelf());
    EXPECT_TRUE(ZemApp::ishowingRecommendations());
    EXPECT_FALSE(views.online->element().get<PluginWrapper>()->DataCollected()) << "the device is not searched";
    // Gives a late request a second to show up before the count is compared.
    run->advance(1.0f);
    EXPECT_EQ(service.requestsTo("/game/recomendations").size(), asked);
}

// ---- scenes --------------------------------------------------------------------------------------

TEST_F(ZemAppFlowsTest, AfterASceneLoadTheManagerIsTheLastOfTheSurvivors) {
    ZemApp::_isInitialized = true;
    h().registerScene(1, "Next", [](host::Host& host) { host.createElement("SceneThing"); });
    host::Element& other = h().createElement("OtherSurvivor");
    // Joins the survivors after the manager, so the manager is no longer last.
    h().keepAcrossScenes(other);
    // Confirms the starting position. If the manager were last already, the check at the end would
    // pass even if the load moved nothing.
    ASSERT_NE(manager->element().siblingIndex(), h().survivorRoot().childCount() - 1);
    h().loadScene(1);
    run->frame();
    // An index of childCount() - 1 is the last place among the siblings.
    EXPECT_EQ(manager->element().siblingIndex(), h().survivorRoot().childCount() - 1);
}

}  // namespace
