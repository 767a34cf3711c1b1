// The trophies panel: its count, and its close as the end of an online start-up.

#include <gtest/gtest.h>

#include "companion/ui/CompanionPanelFixture.hpp"
#include "host/Text.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::UI::TrophiesPanel;

class TrophiesPanelTest : public CompanionPanelFixture {
protected:
    // The count is handed over by showWith, so these tests run with no service, which is chosen
    // before the panels start.
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        useNoService();
        startPanelsOnly();
    }

    TrophiesPanel* panel() { return ui().trophiesPanel; }
    // The count is read in before Show, so the panel already has its number when it comes up.
    void showWith(int trophies) {
        ZemApp::TrophiesData data;
        data.trophies = trophies;
        panel()->readTrophies(data);
        panel()->Show(0);
        ASSERT_TRUE(runUntil([&] { return isUp(panel()); }, 1.0f));
    }
};

TEST_F(TrophiesPanelTest, ClosingEndsTheStartUpWithTheManagersConnectionState) {
    // Set before the showing and checked again after the close, which must carry this state
    // through unchanged.
    ZemApp::internetAvailable = true;
    showWith(1234);
    EXPECT_EQ(panel()->trophiesToShow, 1234);
    EXPECT_TRUE(headless->isTextVisible("1234"));
    EXPECT_TRUE(panel()->panelTrophies->activeSelf());

    ASSERT_TRUE(click(ZemAppTemplate::kTrophiesCloseButton));
    EXPECT_FALSE(panel()->panelTrophies->activeSelf()) << "the content goes at once";
    // Together the two advances bracket the pop-out: at 0.4 s start-up is not yet finished, at 0.6
    // s the panel is gone and the app is initialized.
    headless->advance(0.4f);
    EXPECT_FALSE(ZemApp::isInitialized()) << "only when the pop-out has ended";
    headless->advance(0.2f);
    EXPECT_TRUE(isGone(panel()));
    EXPECT_TRUE(ZemApp::isInitialized());
    EXPECT_TRUE(ZemApp::internetAvailable);
    EXPECT_TRUE(ZemApp::currentGameSesion);
}

// Shown again later (ZemApp::ShowTrophies), closing must not start a new session over the
// one the game is recording.
TEST_F(TrophiesPanelTest, ClosingALaterShowingKeepsTheRunningSession) {
    showWith(3);
    ASSERT_TRUE(click(ZemAppTemplate::kTrophiesCloseButton));
    ASSERT_TRUE(runUntil([&] { return ZemApp::isInitialized(); }, 1.0f));
    // Leaves a mark in the session begun by the first close. If the second close began a new one,
    // this entry or the start date compared below would differ.
    ZemApp::SetGameInfo(R"({"level":2})");
    const auto session = ZemApp::currentGameSesion;

    showWith(3);
    ASSERT_TRUE(click(ZemAppTemplate::kTrophiesCloseButton));
    ASSERT_TRUE(runUntil([&] { return isGone(panel()); }, 1.0f));
    ASSERT_TRUE(ZemApp::gameInfoStrings);
    EXPECT_EQ(*ZemApp::gameInfoStrings, std::vector<std::string>{R"({"level":2})"});
    ASSERT_TRUE(ZemApp::currentGameSesion);
    EXPECT_EQ(ZemApp::currentGameSesion->date_start, session->date_start);
}

}  // namespace
}  // namespace companiontest
