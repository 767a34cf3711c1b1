// The real client against the real service over HTTPS, for what the game asks beside the
// accounts: the version check, the recommendations, the trophies, the save on a second device,
// and the sessions played offline before a login.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/support/CompanionState.hpp"
#include "companion/ui/GameRecommendationsReceived.hpp"
#include "companion/ui/TrophiesPanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Element.hpp"
#include "host/Files.hpp"
#include "host/Platform.hpp"
#include "host/RawImage.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "service/support/EndToEndFixture.hpp"

namespace {

using Orvex::Framework::Localization::ServiceMessageKeys;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Managers::ZemAppPluginBridge;
using Orvex::Framework::Managers::ZemSaveCache;
namespace UI = Orvex::Framework::UI;

// Adds to the end-to-end fixture what these tests share: changing the service's content, moving
// the client to a fresh device, and counting the sessions that reached the database.
class ServiceEndToEnd : public servicetest::EndToEndTest {
protected:
    // The game's app in the service's content, changed.
    void editOwnApp(const std::function<void(boost::json::object&)>& edit) {
        // The first entry of apps is the game's own; the callback changes it in place within the
        // whole content.
        editContent([&](boost::json::object& file) { edit(file["apps"].as_array()[0].as_object()); });
    }

    // The same program started on another device with a data folder of its own: the class-wide
    // state starts over, the service stays.
    void startOnAnotherDevice(const std::string& name) {
        // Copied before the reset, which clears the class-wide state, and set again after it, so
        // the new device talks to the same service.
        const ZemAppConfig config = ZemAppConfig::Current();
        // Destroyed first: assigning the new host directly would build it while the old one was
        // still alive.
        headless.reset();
        testsupport::resetCompanionState();
        ZemAppConfig::SetCurrent(config);
        const std::filesystem::path device = folder.path() / name;
        // Both folders lie under the device's name, so nothing saved by an earlier device is found
        // on this one.
        ZemAppPluginBridge::SetSharedFolder(device / "shared");
        std::filesystem::create_directories(device / "data");
        headless = std::make_unique<host::headless::HeadlessHost>(
            host::HostOptions{.dataFolder = device / "data", .echoLog = false});
        // Without this the new host would not know the test's service as its peer.
        headless->tieNetwork(service.peer());
        // The former app went with its host, so the pointer has to be set anew before a test uses
        // it.
        app = &host().createElement("ZemApp").add<ZemApp>();
        app->setEnabled(false);
        app->gameID = static_cast<int>(servicetest::kGameId);
    }

    std::int64_t storedFor(const std::string& playerId) {
        // The leading colons are needed: inside this class, service names the fixture's member and
        // hides the namespace.
        return database->read([&](::service::SqlTransaction& tx) {
            return std::get<std::int64_t>(
                *tx.value("SELECT COUNT(*) FROM sessions WHERE player_id = ?", {std::stoll(playerId)}));
        });
    }

    // Builds a finished session with one game_info text. The start is nine o'clock on the day of
    // the end: from "2027-01-01 10:00:00" the first 11 characters give "2027-01-01 ", then the
    // hour is added. An end before nine would put the start after it.
    static ZemApp::GameSessionData sessionOf(const std::string& playerId, std::string gameInfo,
                                             const std::string& progress, const std::string& end) {
        ZemApp::GameSessionData session;
        session.player_id = playerId;
        session.game_id = static_cast<int>(servicetest::kGameId);
        session.game_info = {std::move(gameInfo)};
        session.game_data = progress;
        session.date_start = end.substr(0, 11) + "09:00:00";
        session.date_end = end;
        return session;
    }
};

// An update is offered only if the service's version is greater than the running one and there is
// a store link. An equal version, an older one such as 0.0.9, or an empty link each give the
// answer of no new version.
TEST_F(ServiceEndToEnd, TheVersionCheckTellsAnOlderVersionToUpdateAndTheCurrentOneNot) {
    const std::string running = host().platform().versionText();
    struct Case {
        host::PlatformKind platform;
        const char* latest;  // the service's version for that platform
        const char* link;
        bool update;
    };
    const Case cases[] = {
        {host::PlatformKind::Android, "9.0.0", "https://play.example.com/fs", true},
        {host::PlatformKind::IPhone, "9.0.0", "https://apps.example.com/fs", true},
        {host::PlatformKind::Android, running.c_str(), "https://play.example.com/fs", false},
        {host::PlatformKind::Android, "0.0.9", "https://play.example.com/fs", false},
        {host::PlatformKind::Android, "9.0.0", "", false},  // no store to update from
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.latest) + " " + c.link);
        const bool ios = c.platform == host::PlatformKind::IPhone;
        // Changes just the fields of the case's platform; those of the other keep what an earlier
        // case wrote.
        editOwnApp([&](boost::json::object& own) {
            own[ios ? "ios_version" : "android_version"] = c.latest;
            own[ios ? "appstore" : "googleplay"] = c.link;
        });
        host().platform().setKind(c.platform);
        // The outer optional tells whether the callback has come at all, the inner one whether it
        // brought an answer.
        std::optional<std::optional<ZemApp::GameVersionUpdateData>> checked;
        app->GameVersionUpdate(into(checked));
        const auto answer = await(checked);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->m, c.update ? ServiceMessageKeys::kNewVersion : ServiceMessageKeys::kNoNewVersion);
        // The list is empty without an update, so its first entry is read only in the other case.
        ASSERT_EQ(answer->version.size(), c.update ? 1u : 0u);
        if (c.update) {
            EXPECT_EQ(ios ? answer->version[0].appstore : answer->version[0].googleplay, c.link);
        }
    }
}

TEST_F(ServiceEndToEnd, RecommendationsAreTheOtherGamesWithAStoreLinkForThePlatform) {
    service.answerFile("/pictures/31.png", "picture");
    editContent([&](boost::json::object& file) {
        auto& apps = file["apps"].as_array();
        // The game's own entry gets a valid link, so its absence from the list is due to its id
        // and not to a missing link.
        apps[0].as_object()["googleplay"] = "https://play.example.com/12";  // the game itself: never
        for (const char* id : {"31", "32"}) {
            // Copied from the game's own entry, so each new app has all the other fields the
            // service expects.
            boost::json::object other = apps[0].as_object();
            other["id"] = id;
            other["title"] = std::string("Juego ") + id;
            other["imagename"] = service.url("/pictures/31.png");
            other["googleplay"] = id == std::string("31") ? "https://play.example.com/31" : "";
            // Both have a Windows link, but only 31 has one for Google Play: if the service looked
            // at the wrong store, 32 would be listed too.
            other["windows_store"] = "https://ms.example.com/" + std::string(id);
            apps.push_back(other);
        }
    });
    auto& ui = host().createElement("ZemAppUI").add<UI::ZemAppUI>();
    auto& online = host().createElement("Recommendations", &ui.element()).add<UI::GameRecommendationsReceived>();
    // Two places for one expected game, to see that the one left over is emptied and hidden.
    for (const char* name : {"First", "Second"}) {
        host::Element& entry = host().createElement(name, &online.element());
        online.game.push_back(
            {&entry, &host().createElement("Title", &entry).add<host::Text>(), &entry.add<host::RawImage>(), nullptr});
    }
    ui.gameRecommendationsReceived = &online;

    // The first call finds nothing and starts the request; the same call gives true at the end,
    // once the answer has filled the panel.
    EXPECT_FALSE(ZemApp::RecommendationsAvailable()) << "none yet: the service is asked for a later read";
    ASSERT_TRUE(headless->advanceUntil([&] { return online.available; }, 10.0f));
    EXPECT_EQ(online.game[0].name->text(), "Juego 31");
    // The links keep to the places of the panel: game 31 in the first, an empty text in the
    // second.
    EXPECT_EQ(online.downloadLink, (std::vector<std::string>{"https://play.example.com/31", ""}));
    EXPECT_FALSE(online.game[1].go->activeSelf());
    EXPECT_TRUE(ZemApp::RecommendationsAvailable());
}

// Traced: the first session brings level 1 with 3 stars and level 2 with 2. The second brings
// level 1 with 3 again, level 2 now with 3, and level 3 with 3 but left for the menu. Levels 1 and
// 2 count once each, so the result is 2.
TEST_F(ServiceEndToEnd, TrophiesCountTheLevelsReportedWithThreeStarsOnceEach) {
    ASSERT_NO_FATAL_FAILURE(registerAndLogIn("mia", "sesamo42"));
    const std::string id = ZemApp::playerData().id;
    const auto level = [](int number, int stars, bool leftForTheMenu = false) {
        return "{\"NivelMaximoSesion\":" + std::to_string(number) + ",\"EstrellasNivel\":" + std::to_string(stars) +
               ",\"BackToMenu\":" + (leftForTheMenu ? "true" : "false") + "}";
    };
    ZemSaveCache::SaveGameSession(
        sessionOf(id, "[{}, " + level(1, 3) + ", " + level(2, 2) + "]", "{}", "2027-01-01 10:00:00"));
    ZemSaveCache::SaveGameSession(sessionOf(id, "[" + level(1, 3) + ", " + level(2, 3) + ", " + level(3, 3, true) + "]",
                                            "{}", "2027-01-01 11:00:00"));
    // The sessions must be stored before the trophies are asked for, as the service counts from
    // what was reported.
    ASSERT_NO_FATAL_FAILURE(flush());
    ASSERT_EQ(storedFor(id), 2);

    auto& ui = host().createElement("ZemAppUI").add<UI::ZemAppUI>();
    auto& panel = host().createElement("TrophiesPanel", &ui.element()).add<UI::TrophiesPanel>();
    panel.trophiesAmount = &host().createElement("Amount", &panel.element()).add<host::Text>();
    ui.trophiesPanel = &panel;
    headless->frame();
    app->getTrophies();
    ASSERT_TRUE(headless->advanceUntil([&] { return panel.element().activeSelf(); }, 10.0f));
    EXPECT_EQ(panel.trophiesAmount->text(), "2") << "levels 1 and 2; level 3 was left for the menu";
}

// The later of the two saves wins, by its date. The service holds 120 from 11:00: the laptop's
// save of 10:30 gives way to it, the phone's of 12:00 stays, and the tablet, with none of its own,
// loads 120 but keeps no copy.
TEST_F(ServiceEndToEnd, ASecondDeviceLoadsTheSaveAndKeepsOnlyANewerOneOfItsOwn) {
    ASSERT_NO_FATAL_FAILURE(registerAndLogIn("mia", "sesamo42"));
    const std::string id = ZemApp::playerData().id;
    // Two sessions with different scores, so the load also shows that the service gives the later
    // one's progress, 120 and not 60.
    ZemSaveCache::SaveGameSession(sessionOf(id, "[]", "{\"BestScore\":60}", "2027-01-01 10:00:00"));
    ZemSaveCache::SaveGameSession(sessionOf(id, "[{}]", "{\"BestScore\":120}", "2027-01-01 11:00:00"));
    ASSERT_NO_FATAL_FAILURE(flush());

    struct Case {
        const char* device;
        std::optional<ZemApp::GameData> own;  // the device's save before the load
        const char* loaded;
        const char* kept;  // the device's save after it
    };
    const Case cases[] = {
        {"tablet", std::nullopt, "{\"BestScore\":120}", nullptr},
        {"laptop", ZemApp::GameData("{\"BestScore\":90}", "2027-01-01 10:30:00"), "{\"BestScore\":120}",
         "{\"BestScore\":120}"},
        {"phone", ZemApp::GameData("{\"BestScore\":150}", "2027-01-01 12:00:00"), "{\"BestScore\":150}",
         "{\"BestScore\":150}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        startOnAnotherDevice(c.device);
        ASSERT_EQ(logIn("mia", "sesamo42")->s, 200);
        // Stored after the device change, which would have left it behind in the old folder, and
        // before the load that compares it.
        if (c.own) ZemSaveCache::SaveGameData(*c.own);
        ZemApp::internetAvailable = true;
        std::optional<std::string> loaded;
        ZemApp::LoadGameData([&](std::string progress) { loaded = std::move(progress); });
        EXPECT_EQ(await(loaded), c.loaded);
        // Drops the copy in memory; otherwise the next line could show a value that was never
        // written to the device.
        ZemSaveCache::_gameSaveData.reset();  // read from the device again
        const auto& kept = ZemSaveCache::gameSaveData();
        EXPECT_EQ(kept ? kept->game_data : std::string("(none)"), c.kept ? c.kept : "(none)");
    }
}

TEST_F(ServiceEndToEnd, SessionsPlayedOfflineAsTheDefaultPlayerAreClaimedAtTheLoginAndReportedOnce) {
    // Stopped before the app starts, so the sessions below can only be kept on the device.
    server->stop();
    app->Initialize(false);
    for (const char* level : {"[{\"NivelMaximoSesion\":1}]", "[{\"NivelMaximoSesion\":2}]"}) {
        ZemApp::SetGameInfo(level);
        // The pause closes the session with the level just set, and the return opens the next, so
        // two rounds leave two sessions.
        app->onApplicationPause(true);
        app->onApplicationPause(false);
    }
    ASSERT_TRUE(ZemSaveCache::GetCachedDefaultUserSessions());

    // The service has to be back before the account is made, since registering and logging in both
    // need it.
    serve();
    ASSERT_NO_FATAL_FAILURE(registerAndLogIn("mia", "sesamo42"));
    const std::string id = ZemApp::playerData().id;
    app->Initialize(true);
    // Waits for all requests to end; the checks on the cache and the database would otherwise run
    // while sessions are still on their way.
    ASSERT_TRUE(headless->advanceUntil([&] { return host().http().idle(); }, 10.0f));
    EXPECT_FALSE(ZemSaveCache::GetCachedDefaultUserSessions());
    EXPECT_FALSE(host().files().exists(ZemSaveCache::cacheFileName()));
    // Both sessions are stored under the new account and none under 0, the default player's id.
    EXPECT_EQ(storedFor(id), 2);
    EXPECT_EQ(storedFor("0"), 0);

    // One more session forces another report: 2 claimed and 1 new make 3, while claimed ones sent
    // again would give more.
    ZemSaveCache::SaveGameSession(sessionOf(id, "[]", "{}", "2027-01-01 10:00:00"));
    ASSERT_NO_FATAL_FAILURE(flush());
    EXPECT_EQ(storedFor(id), 3) << "the claimed sessions are not sent again";
}

}  // namespace
