// Whole attempts at a level as a player plays them, through the level scene's buttons only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/Timer.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "host/Image.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/Time.hpp"
#include "scenes/prefabs/TimeTemplates.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;

class LevelPlay : public gametest::LevelScenario {
protected:
    int wrongOrders = 0;
    int timeOuts = 0;

    void SetUp() override {
        GameManager::WrongOrder.join(this, [this] { ++wrongOrders; });
        Timer::timeOut.join(this, [this] { ++timeOuts; });
    }
    void TearDown() override {
        GameManager::WrongOrder.leaveAll(this);
        Timer::timeOut.leaveAll(this);
    }

    int earnedStars() const {
        int n = 0;
        for (const auto* star : host.findComponents<host::SpriteRenderer>())
            if (star->sprite().name == "star_full") ++n;
        return n;
    }

    // The summary has counted the score up and its stars have finished turning.
    void waitForSummary() {
        ASSERT_TRUE(headless.advanceUntil([this] { return screen().changeLevel; }, 30));
        headless.advance(4.0f);
    }

    void expectRestartScreen() {
        EXPECT_TRUE(headless.isTextVisible("Restart level"));
        EXPECT_TRUE(shown("RestartButton"));
        EXPECT_FALSE(shown("pauseButton"));
    }

    TimeController* clock() const {
        auto clocks = host.findComponents<TimeController>();
        return clocks.empty() ? nullptr : clocks.front();
    }
};

TEST_F(LevelPlay, TheSceneHoldsWhatTheGameFindsByNameAndTag) {
    open();
    for (const char* name : {"UIController", "PauseMenu", "FinalPanelCanvas"}) EXPECT_TRUE(shown(name)) << name;
    for (const char* tag : {"PauseMenu", "Mask", "FinalPanel"}) EXPECT_NE(host.findByTag(tag), nullptr) << tag;
    // The game controller bound the scene's screens on its first frame.
    EXPECT_NE(game->uiController, nullptr);
    EXPECT_NE(game->pauseMenu, nullptr);
    EXPECT_NE(game->finalPanel, nullptr);
    EXPECT_NE(host.findByTag("LevelManager"), nullptr);
    EXPECT_EQ(screen().scenes.size(), 4u);
    EXPECT_EQ(screen().faces.size(), 2u);
    // The level and score panels and the pause button come with the attempt's clock.
    EXPECT_FALSE(shown("PanelLevel"));
    EXPECT_FALSE(shown("pauseButton"));
    ASSERT_TRUE(waitForCustomer());
    EXPECT_TRUE(shown("PanelLevel"));
    EXPECT_TRUE(shown("PanelScore"));
    EXPECT_TRUE(shown("pauseButton"));
    EXPECT_TRUE(headless.isTextVisible("Level: 1"));
    EXPECT_TRUE(headless.isTextVisible("Score: 0"));
}

TEST_F(LevelPlay, LevelOnePlayedRightEndsWithTheSummaryAndThreeStars) {
    open();
    EXPECT_TRUE(headless.advanceUntil([this] { return headless.isTextVisible("Starts in"); }, 3));
    for (int i = 0; i < 3; ++i) serve(true);
    waitForSummary();

    // 30 for the orders and 30 for three stars, counted up on the summary.
    EXPECT_TRUE(headless.isTextVisible("Score: 60"));
    EXPECT_TRUE(headless.isTextVisible("Right orders: 3"));
    EXPECT_TRUE(headless.isTextVisible("Wrong orders: 0"));
    EXPECT_EQ(earnedStars(), 3);
    EXPECT_EQ(game->score, 60);
    EXPECT_EQ(game->bestScore, 60);
    EXPECT_EQ(wrongOrders, 0);
    // The customers have left with the attempt's clock.
    EXPECT_EQ(clock(), nullptr);
    EXPECT_EQ(waitingCustomer(), -1);

    ASSERT_TRUE(headless.click("NextLevelButton"));
    EXPECT_FALSE(shown("NextLevelButton"));
    EXPECT_EQ(earnedStars(), 0);
    EXPECT_EQ(game->level, 2);
    ASSERT_TRUE(waitForCustomer());
    EXPECT_TRUE(headless.isTextVisible("Level: 2"));
    EXPECT_TRUE(headless.isTextVisible("Score: 60"));
}

TEST_F(LevelPlay, AWrongOrderLeadsToTheRestartScreenAndTheRestartKeepsTheLostStar) {
    open();
    serve(true);
    serve(false);
    EXPECT_EQ(wrongOrders, 1);
    expectRestartScreen();
    EXPECT_EQ(game->starsByLevel, 2);
    // The customer served wrong shows the failure mark on the clock, the one served right the tick.
    int failed = 0, served = 0;
    for (const Timer* clock : host.findComponents<Timer>()) {
        if (clock->c && clock->fail->activeSelf()) ++failed;
        if (clock->c && clock->dispatched->activeSelf()) ++served;
    }
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(served, 1);

    ASSERT_TRUE(headless.click("RestartButton"));
    EXPECT_FALSE(shown("RestartButton"));
    EXPECT_TRUE(headless.isTextVisible("Level"));
    for (int i = 0; i < 3; ++i) serve(true);
    waitForSummary();

    EXPECT_EQ(earnedStars(), 2);
    EXPECT_TRUE(headless.isTextVisible("Wrong orders: 1"));
    EXPECT_TRUE(headless.isTextVisible("Right orders: 4"));
    EXPECT_TRUE(headless.isTextVisible("Score: 50"));  // 30 for the run, 20 for two stars
}

TEST_F(LevelPlay, AClockRunningOutLeadsToTheRestartScreenWithoutAWrongOrder) {
    open();
    ASSERT_TRUE(waitForCustomer());
    // Level 1 gives 180 s per order: a tick every 9 s, 19 ticks of patience.
    ASSERT_TRUE(headless.advanceUntil([this] { return timeOuts > 0; }, 9 * 20 + 2));
    headless.frame();
    expectRestartScreen();
    EXPECT_EQ(wrongOrders, 0);
    EXPECT_EQ(game->starsByLevel, 2);
    EXPECT_EQ(game->wrongOrderByLevel, 1);
    EXPECT_EQ(waitingCustomer(), -1) << "every tap area went with the run-out";

    ASSERT_TRUE(headless.click("RestartButton"));
    for (int i = 0; i < 3; ++i) serve(true);
    waitForSummary();
    EXPECT_EQ(earnedStars(), 2);
}

TEST_F(LevelPlay, APauseFreezesTheClocksUntilThePlayerResumes) {
    open();
    ASSERT_TRUE(waitForCustomer());
    headless.advance(3.0f);
    TimeController* attempt = clock();
    ASSERT_NE(attempt, nullptr);
    ASSERT_TRUE(headless.click("pauseButton"));
    EXPECT_TRUE(headless.isTextVisible("Pause"));
    const int seconds = attempt->secondsPerLevel;
    const int arrived = attempt->index;
    const Timer* patience = host.findComponents<Timer>().front();
    const int ticked = patience->timer;
    const float dial = patience->clockFace->fillAmount();
    headless.advance(60.0f);
    EXPECT_EQ(attempt->secondsPerLevel, seconds);
    EXPECT_EQ(attempt->index, arrived);
    EXPECT_EQ(patience->timer, ticked);
    EXPECT_EQ(patience->clockFace->fillAmount(), dial);
    EXPECT_EQ(timeOuts, 0);

    ASSERT_TRUE(headless.click("ResumeButton"));
    EXPECT_EQ(host.time().timeScale(), 1.0f);
    // The second customer comes at its second of the clock (checked on the step after it), the
    // paused minute not counted.
    const auto due = static_cast<float>(TimeTemplates::kAppearance[1] - seconds + 1);
    headless.advance(due - 1.5f);
    EXPECT_EQ(attempt->index, 1);
    headless.advance(2.0f);
    EXPECT_EQ(attempt->index, 2);
}

TEST_F(LevelPlay, LeavingForTheMenuMidLevelSavesWithBackToMenu) {
    open();
    serve(true);
    ASSERT_TRUE(headless.click("pauseButton"));
    ASSERT_TRUE(headless.click("MenuButton"));
    headless.advance(1.5f);

    ASSERT_TRUE(ZemApp::gameInfoStrings);
    ASSERT_EQ(ZemApp::gameInfoStrings->size(), 1u);
    const std::string& info = ZemApp::gameInfoStrings->front();
    EXPECT_NE(info.find(R"("OrdenesCorrectasNivel":1)"), std::string::npos) << info;
    EXPECT_NE(info.find(R"("BackToMenu":true)"), std::string::npos) << info;
    EXPECT_EQ(host.activeSceneIndex(), GameScenes::kMenuScene);
    // The player comes back to the same level with the stars it has left.
    EXPECT_EQ(game->level, 1);
    EXPECT_EQ(game->starsByLevel, 3);
    EXPECT_FALSE(game->backToMenu);
}

TEST_F(LevelPlay, TheVariableGoalLevelsEndInTheGameOverScreen) {
    // Every level the same easy bar; one variable goal, so each level from the sixth takes 30 s
    // off the time per order, and the fourteenth has none left.
    std::string entry =
        R"({"NumberOfMachines": 3, "LevelFractions": [{"num": 1, "den": 2}, {"num": 1, "den": 4}, {"num": 1, "den": 8}],)"
        R"( "goal": {"num": 1, "den": 1}, "timePerOrder": 60, "Difficulty": "Easy"})";
    useLevelTable(R"({"starRating": [0, 10, 20, 30], "timePerLevel": 240, "level": [)" + entry + "," + entry + "," +
                  entry + "," + entry + "," + entry + "," + entry + R"(], "variableGoal": [{"num": 1, "den": 1}]})");
    open();
    for (int level = 1; level <= 13; ++level) {
        SCOPED_TRACE(level);
        playLevelRight();
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(headless.advanceUntil([this] { return headless.isTextVisible("Game over"); }, 15));
    EXPECT_EQ(game->score, 13 * 60);
    EXPECT_TRUE(headless.isTextVisible("Thanks for playing! You scored 780 points. See you soon!"));
    EXPECT_EQ(waitingCustomer(), -1);
}

}  // namespace
