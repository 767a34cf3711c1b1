// The built-in player plays a whole game through the screens, on the headless host's clock.

#include "app/DemoPlayer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/GameRecommendationsPanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "game/core/GameManager.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Time.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GameScenes.hpp"

namespace {

using DemoPlayerTest = testsupport::GameTest;

// Runs the whole game with the built-in player and then checks what it leaves behind: its own
// counters, the GameManager's state, the log lines and the files in the data folder.
TEST_F(DemoPlayerTest, PlaysFromTheIntroToTheGameOverAndKeepsEveryLevelsProgress) {
    host::headless::HeadlessHost headless{host::HostOptions{.seed = 3u, .echoLog = false}};
    host::Host& h = headless.host();
    // Its address is the key of the log subscription, by which leaveAll drops it at the end of the
    // test.
    int owner = 0;
    std::vector<std::string> saves;
    h.log().onLine.join(&owner, [&saves](host::LogLevel, const std::string& text) {
        if (text.starts_with("BestScore to DB: ")) saves.push_back(text);
    });

    GameScenes::Start(h);
    DemoPlayer& demo = DemoPlayer::Start(h);
    // The limit is an hour of the host's clock. Asserted, because the checks below describe a
    // finished game.
    ASSERT_TRUE(headless.advanceUntil([&h] { return h.quitRequested(); }, 3600)) << "the game never ended";
    h.quit();

    EXPECT_TRUE(demo.gameOverSeen);
    EXPECT_TRUE(demo.gaveUp.empty()) << demo.gaveUp;
    const GameManager* game = h.findByName("GameManager")->get<GameManager>();
    EXPECT_GE(game->level, 7);
    // At least three orders for each completed level: a game over at level 7 means six levels
    // behind it, so 18 orders or more.
    EXPECT_GE(demo.ordersServed, 3 * (game->level - 1));
    EXPECT_EQ(game->wrongOrderBySession, 0);
    // One save at every completed level.
    EXPECT_GE(saves.size(), static_cast<std::size_t>(game->level - 1));
    EXPECT_TRUE(h.log().contains("Demo: game over after"));

    const std::filesystem::path data = h.files().dataPath();
    EXPECT_TRUE(std::filesystem::exists(data / "gameSave_0.db"));
    EXPECT_TRUE(std::filesystem::exists(data / "sessionsCache_0.db"));
    h.log().onLine.leaveAll(&owner);
}

// Puts up one companion panel by itself and expects the demo to close it and then carry on without
// giving up or asking to quit.
TEST_F(DemoPlayerTest, ClosesTheRecommendationsPanelAndPlaysOn) {
    using Orvex::Framework::UI::ZemAppTemplate;
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    ZemAppTemplate::Register(h);
    ASSERT_NE(h.instantiate(ZemAppTemplate::kPath), nullptr);
    // The panels alone: no start-up, no splash over them.
    h.findComponents<Orvex::Framework::Managers::ZemApp>().front()->setEnabled(false);
    Orvex::Framework::UI::ZemAppUI* ui = Orvex::Framework::UI::ZemAppUI::instance;
    ASSERT_NE(ui, nullptr);
    ui->splashScreen->element().setActive(false);
    headless.frame();
    ui->gameRecommendationsPanel->Show(0);

    const DemoPlayer& demo = DemoPlayer::Start(h);
    const host::Element& panel = ui->gameRecommendationsPanel->element();
    // The panel is watched through its own active flag, so this ends as soon as it closes, or
    // fails after three seconds.
    ASSERT_TRUE(headless.advanceUntil([&] { return !panel.activeSelf(); }, 3.0f)) << "still open";
    EXPECT_TRUE(h.log().contains("Demo: presses the companion's Recommendations Close Button."));
    // Five more seconds show that the panel stays closed and that the demo does not stop once it
    // is gone.
    headless.advance(5.0f);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_TRUE(demo.gaveUp.empty()) << demo.gaveUp;
    EXPECT_FALSE(h.quitRequested());
}

// No scene is started, so there is nothing to press, and the message names an empty scene.
TEST_F(DemoPlayerTest, GivesUpAndAsksToQuitAfterItsPatienceWithNothingToPress) {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    DemoPlayer& demo = DemoPlayer::Start(h);
    demo.patience = 5.0f;
    // A screen that stopped the game's time does not stop the player's patience.
    h.time().setTimeScale(0);

    // Just short of the patience of 5: nothing may have happened yet. The 0.2 s below carries the
    // clock to at most about 5.1, so giving up has to fall close to the limit.
    headless.advance(4.9f);
    EXPECT_FALSE(h.quitRequested());
    EXPECT_TRUE(demo.gaveUp.empty());
    ASSERT_TRUE(headless.advanceUntil([&h] { return h.quitRequested(); }, 0.2f));
    EXPECT_EQ(demo.gaveUp, "nothing to press for 5 s in the scene ''");
    EXPECT_TRUE(h.log().contains("Demo: cannot go on: nothing to press for 5 s"));
}

}  // namespace
