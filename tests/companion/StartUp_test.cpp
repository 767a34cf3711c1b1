// The companion's start-up played as the game's start-up bridge begins it and as a player goes
// through it: splash, connection and version checks, then offline play, the login, or the user
// already logged in on the device. Only the UI is driven: clicks on elements by name and typed
// text; the service is the fake on 127.0.0.1, or a closed port.

#include <gtest/gtest.h>

#include <string>

#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Text.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::Localization::ServiceMessageKeys;
using Orvex::Framework::Utils::OrvexSerialization;
using Service = testsupport::FakeZemService;

// The splash alone takes about 5 s; the checks against 127.0.0.1 add little.
constexpr float kPastTheSplash = 8.0f;

// Steps shared by the start-up cases. In each of them the service and its answers are set before
// startCompanion, since the start-up goes through its checks by itself from then on.
class StartUpTest : public CompanionPanelFixture {
protected:
    bool loginShows() {
        return runUntil([&] { return isUp(ui().loginPanel); }, kPastTheSplash);
    }
    // The ASSERT_ macros need a void function, and a failure in here ends only login, not the test
    // that called it.
    void login(const std::string& user, const std::string& password) {
        ASSERT_TRUE(type(ZemAppTemplate::kUserNameField, user));
        ASSERT_TRUE(type(ZemAppTemplate::kPasswordField, password));
        ASSERT_TRUE(click(ZemAppTemplate::kLoginButton));
    }
    // Frames until the start-up has ended, noting whether the trophies panel came up meanwhile.
    bool initializedWithin(float seconds, bool* trophiesShown = nullptr) {
        return runUntil(
            [&] {
                // Only ever set to true, so a panel that opens and closes again before the
                // start-up ends is still noted. The caller has to start it at false.
                if (trophiesShown && isUp(ui().trophiesPanel)) *trophiesShown = true;
                return ZemApp::isInitialized();
            },
            seconds);
    }
};

// At 4.5 s the splash of about 5 s still holds the start-up back; 3 s more leave room for its end
// and for the checks that fail on the closed port. Id "0" is the default player's, and the game
// session has to carry it too.
TEST_F(StartUpTest, WithoutServiceThePlayerGoesOnOfflineAsTheDefaultPlayerAfterTheSplash) {
    useNoService();
    startCompanion();
    headless->advance(4.5f);
    EXPECT_FALSE(ZemApp::isInitialized()) << "the splash is still playing";
    ASSERT_TRUE(initializedWithin(3.0f));
    EXPECT_TRUE(ui().splashScreen->donePlaying);
    EXPECT_EQ(ZemApp::playerData().id, "0");
    EXPECT_FALSE(ZemApp::internetAvailable);
    ASSERT_TRUE(ZemApp::currentGameSesion);
    EXPECT_EQ(ZemApp::currentGameSesion->player_id, "0");
    EXPECT_TRUE(isGone(ui().loginPanel));
}

TEST_F(StartUpTest, LoginShowsTheTrophiesThenStartsOnlineAsTheLoggedPlayer) {
    service.useAsService();
    service.answerJson("/game/trophies", R"({"s":200,"m":"OK","trophies":5})");
    startCompanion();
    ASSERT_TRUE(loginShows());
    EXPECT_TRUE(headless->isTextVisible(ZemApp::VERSION_INFO));

    login(Service::kPlayerName, "pw");
    ASSERT_TRUE(runUntil([&] { return isUp(ui().trophiesPanel); }, 5.0f));
    EXPECT_TRUE(headless->isTextVisible("5"));
    EXPECT_TRUE(isGone(ui().loginPanel));
    // Once the panel is closed, a second is enough for the start-up to end, so a second without
    // that end shows that the panel holds it back.
    headless->advance(1.0f);
    EXPECT_FALSE(ZemApp::isInitialized()) << "the trophies panel waits for the player";

    ASSERT_TRUE(click(ZemAppTemplate::kTrophiesCloseButton));
    ASSERT_TRUE(initializedWithin(1.0f));
    EXPECT_TRUE(ZemApp::internetAvailable);
    EXPECT_EQ(ZemApp::playerData().id, Service::kPlayerId);
    ASSERT_TRUE(ZemApp::currentGameSesion);
    EXPECT_EQ(ZemApp::currentGameSesion->player_id, Service::kPlayerId);
}

TEST_F(StartUpTest, LoginWithoutTrophiesStartsOnlineWithoutTheTrophiesPanel) {
    service.useAsService();
    service.answerJson("/game/trophies", R"({"s":200,"m":"OK","trophies":0})");
    startCompanion();
    ASSERT_TRUE(loginShows());
    login(Service::kPlayerName, "pw");
    bool trophiesShown = false;
    ASSERT_TRUE(initializedWithin(5.0f, &trophiesShown));
    // A second more catches a panel that comes up only after the start-up has ended; the flag
    // covers the time before.
    headless->advance(1.0f);
    EXPECT_FALSE(trophiesShown || isUp(ui().trophiesPanel));
    EXPECT_TRUE(ZemApp::internetAvailable);
    EXPECT_EQ(ZemApp::playerData().id, Service::kPlayerId);
}

TEST_F(StartUpTest, RefusedLoginShowsTheLocalizedErrorAndStaysOnTheLoginPanel) {
    service.useAsService();
    service.answerJson("/user/session", R"({"s":203,"m":"LOGIN_NOT_ENOUGH_DATA"})");
    startCompanion();
    ASSERT_TRUE(loginShows());
    login("luna", "wrong");
    const std::string refused = loginText(ServiceMessageKeys::kLoginNotEnoughData);
    ASSERT_TRUE(runUntil([&] { return alertShows(EAlertType::Error, refused); }, 3.0f));

    ASSERT_TRUE(runUntil([&] { return isGone(&alert()); }, 3.0f));
    // Two more seconds after the alert has gone show that the refusal neither starts the game nor
    // closes the login. Id "0" means that no player was taken over.
    headless->advance(2.0f);
    EXPECT_TRUE(isUp(ui().loginPanel));
    EXPECT_FALSE(headless->isTextVisible(refused));
    EXPECT_FALSE(ZemApp::isInitialized());
    EXPECT_EQ(ZemApp::playerData().id, "0");
}

TEST_F(StartUpTest, ANewerVersionKeepsThePlayerAtTheUpdatePanel) {
    service.useAsService();
    service.answerJson("/game/validate_version", R"({"s":200,"m":"Hay version nueva","version":[{
        "appstore":"https://apps.example.com/fs","ios_version":"2.0",
        "googleplay":"https://play.example.com/fs","android_version":"2.0",
        "windows_store":"https://win.example.com/fs","windows_version":"2.0"}]})");
    startCompanion();
    ASSERT_TRUE(runUntil([&] { return isUp(ui().versionUpdatePanel); }, kPastTheSplash));
    // Longer than the whole allowance for the splash, so a start-up that went on behind the panel
    // would have reached the login or its end by now.
    headless->advance(10.0f);
    EXPECT_TRUE(isUp(ui().versionUpdatePanel));
    EXPECT_FALSE(ZemApp::isInitialized());
    EXPECT_TRUE(isGone(ui().loginPanel));

    ASSERT_TRUE(click(ZemAppTemplate::kStoreButton));
    // Not an iPhone nor the Windows player: the Android store link.
    EXPECT_EQ(headless->openedUrls(), std::vector<std::string>{"https://play.example.com/fs"});
}

// A check that gets no answer does not block the player. The single request shows that it was not
// repeated before the login came up.
TEST_F(StartUpTest, AFailedVersionCheckLetsTheStartUpGoOn) {
    service.useAsService();
    service.dropConnection("/game/validate_version");
    startCompanion();
    ASSERT_TRUE(loginShows());
    EXPECT_TRUE(isGone(ui().versionUpdatePanel));
    EXPECT_EQ(service.requestsTo("/game/validate_version").size(), 1u);
}

TEST_F(StartUpTest, TheConsoleShowsTheStartUpsLinesOneUnderAnotherOnTheUpArrow) {
    service.useAsService();
    startCompanion();
    ASSERT_TRUE(loginShows());
    const std::string line = "Internet available, initialized in online mode";
    EXPECT_FALSE(headless->isTextVisible(line)) << "hidden until asked for";

    headless->pressKey(host::Key::Up);
    EXPECT_TRUE(headless->isTextVisible(line));
    std::vector<float> tops;
    // Gathers the top edge of each text drawn directly under an element named "Content", in
    // drawing order. Tops of 10, 30 and 50 would pass the loop below; two lines at the same height
    // would fail, since each has to lie strictly lower.
    for (const auto& item : host().drawList().items())
        if (item.kind == host::DrawItem::Kind::Text && item.element->parent() &&
            item.element->parent()->name() == "Content")
            tops.push_back(item.element->worldRect().y);
    // With fewer than two lines the loop below would compare nothing and pass.
    ASSERT_GE(tops.size(), 2u);
    for (std::size_t i = 1; i < tops.size(); ++i) EXPECT_GT(tops[i], tops[i - 1]) << "line " << i;

    headless->pressKey(host::Key::Up);
    EXPECT_FALSE(headless->isTextVisible(line));
}

// A user logged in on the device (through another of the maker's games): confirm or deny,
// with the service reachable or not.
struct DeviceUserCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    bool confirm;
    bool online;
    bool initialized;  // after the panel's pop-out
    const char* playerId;
    bool loginShown;
};

class DeviceUserStartUpTest : public StartUpTest, public ::testing::WithParamInterface<DeviceUserCase> {};

// Confirming ends the start-up as the device's user, with the service or without it. Denying leads
// to the login only when the service can be reached; offline the start-up ends as the default
// player.
TEST_P(DeviceUserStartUpTest, HandsOverAsTheChoiceAndTheConnectionSay) {
    const DeviceUserCase& c = GetParam();
    if (c.online)
        service.useAsService();
    else
        useNoService();
    // Stored before the start, so that the start-up finds user 77 and shows the active session
    // panel in place of the login.
    ZemAppPluginBridge::SetLoggedUserInfo(
        OrvexSerialization::ToJson(ZemApp::LoggedUserData(ZemApp::PlayerData("77", "sol"), "2024-05-01 10:00:00")));
    startCompanion();
    auto* panel = ui().activeSessionPanel;
    ASSERT_TRUE(runUntil([&] { return isUp(panel); }, kPastTheSplash));
    EXPECT_TRUE(headless->isTextVisible("sol"));
    EXPECT_TRUE(isGone(ui().loginPanel));

    ASSERT_TRUE(click(c.confirm ? ZemAppTemplate::kConfirmUserButton : ZemAppTemplate::kDenyUserButton));
    ASSERT_TRUE(runUntil([&] { return isGone(panel); }, 3.0f));
    // The login panel takes over in the very frame the pop-out ends.
    EXPECT_EQ(ui().loginPanel->element().activeSelf(), c.loginShown);
    if (c.loginShown) {
        EXPECT_TRUE(ui().loginPanel->panelLogin->activeSelf());
    }
    EXPECT_FALSE(panel->PanelActiveSession->activeSelf());

    if (c.initialized) {
        ASSERT_TRUE(initializedWithin(3.0f));
    } else {
        ASSERT_TRUE(loginShows());
        EXPECT_FALSE(ZemApp::isInitialized());
    }
    // For DeniedOnline this is read while the login is still open, so the flag is already true
    // before the start-up has ended.
    EXPECT_EQ(ZemApp::internetAvailable, c.online);
    EXPECT_EQ(ZemApp::playerData().id, c.playerId);
    // Trophies are asked for only when a user is confirmed online, in one request whose last form
    // field names that user. The count is asserted before the list is indexed.
    const auto trophies = service.requestsTo("/game/trophies");
    if (c.online && c.confirm) {
        ASSERT_EQ(trophies.size(), 1u);
        EXPECT_EQ(trophies[0].form.back(), (std::pair<std::string, std::string>{"player_id", "77"}));
    } else {
        EXPECT_TRUE(trophies.empty());
    }
}

// The four rows cover each pairing of confirm and online. initialized and loginShown are opposites
// in all of them: either the start-up ends or the login takes over.
INSTANTIATE_TEST_SUITE_P(Paths, DeviceUserStartUpTest,
                         ::testing::Values(DeviceUserCase{"ConfirmedOnline", true, true, true, "77", false},
                                           DeviceUserCase{"ConfirmedOffline", true, false, true, "77", false},
                                           DeviceUserCase{"DeniedOnline", false, true, false, "0", true},
                                           DeviceUserCase{"DeniedOffline", false, false, true, "0", false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace companiontest
