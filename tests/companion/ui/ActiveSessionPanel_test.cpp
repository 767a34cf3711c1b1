// The active-session panel: the user logged in on the device, and the buttons blocked while
// the connection is checked. The four confirm and deny paths are played in StartUp_test.

#include <gtest/gtest.h>

#include <chrono>

#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Text.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::UI::ActiveSessionPanel;
using Orvex::Framework::Utils::OrvexSerialization;
using Check = testsupport::FakeZemService;

// Runs the panel against the local service. The tests put the device's user in place, if they want
// one, before showPanel(), and then read what the panel took over.
class ActiveSessionPanelTest : public CompanionPanelFixture {
protected:
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        service.useAsService();
        startPanelsOnly();
    }

    ActiveSessionPanel* panel() { return ui().activeSessionPanel; }
    // Runs frames until the panel counts as up, for at most one second, so that the presses that
    // follow meet a panel that is ready.
    void showPanel() {
        panel()->Show(0);
        ASSERT_TRUE(runUntil([&] { return isUp(panel()); }, 1.0f));
    }
    // The login time is fixed, so no test depends on the clock.
    static void logOnDevice(const std::string& id, const std::string& name) {
        ZemAppPluginBridge::SetLoggedUserInfo(
            OrvexSerialization::ToJson(ZemApp::LoggedUserData(ZemApp::PlayerData(id, name), "2024-05-01 10:00:00")));
    }
    // Blocking acts on the panel's whole CanvasGroup, so one flag speaks for both buttons.
    bool buttonsTakePresses() { return panel()->element().get<host::CanvasGroup>()->interactable(); }
};

TEST_F(ActiveSessionPanelTest, ShowsTheUserLoggedInOnTheDevice) {
    logOnDevice("77", "sol");
    showPanel();
    EXPECT_TRUE(headless->isTextVisible("sol"));
    ASSERT_TRUE(panel()->playerData);
    EXPECT_EQ(panel()->playerData->id, "77");
    EXPECT_TRUE(panel()->PanelActiveSession->activeSelf());
    EXPECT_TRUE(buttonsTakePresses());
}

// Nothing on the device: the label keeps what it had, and confirming gives the default player.
TEST_F(ActiveSessionPanelTest, WithoutADeviceUserConfirmingFallsBackToTheDefaultPlayer) {
    panel()->userNameLabel->setText("previous");
    // Starts from a player other than the default, or the checks for "0" and "Default" could pass
    // without the confirmation having done anything.
    ZemApp::SetPlayerData(ZemApp::PlayerData("5", "someone"));
    showPanel();
    EXPECT_TRUE(headless->isTextVisible("previous"));
    EXPECT_FALSE(panel()->playerData);

    ASSERT_TRUE(click(ZemAppTemplate::kConfirmUserButton));
    ASSERT_TRUE(runUntil([&] { return isGone(panel()); }, 2.0f));
    EXPECT_EQ(ZemApp::playerData().id, "0");
    EXPECT_EQ(ZemApp::playerData().username, "Default");
}

TEST_F(ActiveSessionPanelTest, ButtonsAreBlockedWhileTheConnectionIsChecked) {
    logOnDevice("77", "sol");
    showPanel();
    // Holding the answer keeps the check open for as long as the test needs, so the blocked state
    // can be looked at without a race.
    service.hold(Check::kConnectionCheck);
    ASSERT_TRUE(click(ZemAppTemplate::kConfirmUserButton));
    // The zero timeout only asks whether the request is there; the frames run by runUntil are what
    // bring it to the server.
    ASSERT_TRUE(
        runUntil([&] { return service.waitUntilHeld(Check::kConnectionCheck, std::chrono::milliseconds(0)); }, 2.0f));
    EXPECT_FALSE(buttonsTakePresses());

    // click() is expected to succeed on a blocked button too, so the number of requests is what
    // shows that a press was ignored.
    ASSERT_TRUE(click(ZemAppTemplate::kDenyUserButton));
    ASSERT_TRUE(click(ZemAppTemplate::kConfirmUserButton));
    // Leaves time for a second check to arrive if one of the presses had started it.
    headless->advance(0.3f);
    EXPECT_EQ(service.requestsTo(Check::kConnectionCheck).size(), 1u) << "a blocked press starts no check";
    EXPECT_TRUE(isUp(panel()));

    service.release(Check::kConnectionCheck);
    ASSERT_TRUE(runUntil([&] { return isGone(panel()); }, 2.0f));
    EXPECT_EQ(ZemApp::playerData().id, "77") << "the one press that counted was a confirmation";
}

}  // namespace
}  // namespace companiontest
