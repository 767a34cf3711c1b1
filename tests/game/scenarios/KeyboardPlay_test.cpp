// A child without a mouse plays with the keyboard alone, from the splash to the game over: Tab
// to what to press, Enter to press it, → and ← to set each slider a step of its grid at a time,
// Escape to pause and go on; never the Up Arrow, which opens the companion's console. The focus
// ring is drawn on the focused control at every step.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "game/support/KeyboardPlayer.hpp"
#include "host/Element.hpp"
#include "host/Input.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace {

using host::Key;

class KeyboardPlay : public gametest::LevelScenario {
protected:
    testsupport::KeyboardPlayer keys{headless};
};

TEST_F(KeyboardPlay, AnOrderServedWithTabEnterAndTheArrowsIsRight) {
    open();
    int wrong = 0;
    int owner = 0;
    GameManager::WrongOrder.join(&owner, [&wrong] { ++wrong; });
    ASSERT_NO_FATAL_FAILURE(keys.serveRight());
    ASSERT_TRUE(waitForBar());
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(game->correctOrderByLevel, 1);
    GameManager::WrongOrder.leaveAll(&owner);
}

TEST_F(KeyboardPlay, TheFocusLeadsThroughAnOrderWithItsRingAndTheSlidersStepTheirGrid) {
    open();
    ASSERT_TRUE(waitForCustomer());
    const std::string tag = "buttonC" + std::to_string(waitingCustomer());
    ASSERT_TRUE(keys.tabTo([&tag](const host::Element& e) { return e.tag() == tag; }));
    EXPECT_TRUE(keys.ringOnFocus());
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(keys.focusComesTo("AttendButton")) << "the cloud's button takes the focus as it opens";
    EXPECT_TRUE(keys.ringOnFocus());
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(keys.focusComesTo("Slider0")) << "the first slider takes it as the sliders open";
    EXPECT_TRUE(keys.ringOnFocus());

    const std::vector<float> order = GameManager::order;
    for (std::size_t j = 0; j < order.size(); ++j) {
        if (j > 0) {
            ASSERT_TRUE(keys.tabToName("Slider" + std::to_string(j)));
        }
        EXPECT_TRUE(keys.ringOnFocus());
        // Each press is one step of the slider's grid: eighths, or sixths for thirds.
        float step = 0;
        for (int press = 0; press < 12 && GameManager::values[j] < order[j] - 1e-6f; ++press) {
            const float before = GameManager::values[j];
            headless.pressKey(Key::Right);
            const float moved = GameManager::values[j] - before;
            if (step == 0) step = moved;
            EXPECT_NEAR(moved, step, 1e-5f) << "slider " << j << " press " << press;
            EXPECT_TRUE(keys.ringOnFocus());
        }
        EXPECT_TRUE(std::abs(step - 0.125f) < 1e-5f || std::abs(step - 1.0f / 6) < 1e-5f || order[j] == 0)
            << "slider " << j << " steps " << step;
        headless.pressKey(Key::Right);
        headless.pressKey(Key::Left);
        EXPECT_FLOAT_EQ(GameManager::values[j], order[j]) << "slider " << j;
    }
    ASSERT_TRUE(keys.tabToName("SendButton"));
    EXPECT_TRUE(keys.ringOnFocus());
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(waitForBar());
    EXPECT_EQ(game->correctOrderByLevel, 1);
}

TEST_F(KeyboardPlay, EscapePausesTheLevelAndEscapeAgainGoesOn) {
    open();
    ASSERT_TRUE(waitForCustomer());
    headless.pressKey(Key::Tab);
    headless.pressKey(Key::Escape);
    host::Element* pauseScreen = host.findByName("PauseScreen");
    ASSERT_TRUE(pauseScreen && pauseScreen->activeInHierarchy()) << "Escape pauses";
    ASSERT_TRUE(keys.focusComesTo("ResumeButton")) << "the focus goes into the pause menu";
    EXPECT_TRUE(keys.ringOnFocus());
    headless.pressKey(Key::Escape);
    EXPECT_FALSE(pauseScreen->activeInHierarchy()) << "Escape closes the pause menu";
    // The countdown back into the level, then the level goes on: a customer can be served.
    ASSERT_TRUE(headless.advanceUntil([this] { return waitingCustomer() >= 0 && shown("pauseButton"); }, 15));
    ASSERT_TRUE(keys.tabTo([](const host::Element& e) { return e.tag().starts_with("buttonC"); }));
    headless.pressKey(Key::Enter);
    EXPECT_TRUE(keys.focusComesTo("AttendButton"));
}

// The whole game from the companion's splash: the intro, the menu, the tutorial and every level
// of a short table with its summary, to the game over and back to the menu.
TEST_F(KeyboardPlay, TheWholeGameFromTheSplashToTheGameOver) {
    // Five levels and one variable goal given 30 s an order: the seventh level has no time left.
    const std::string entry =
        R"({"NumberOfMachines": 3, "LevelFractions": [{"num": 1, "den": 2}, {"num": 1, "den": 4}, {"num": 1, "den": 8}],)"
        R"( "goal": {"num": 1, "den": 1}, "timePerOrder": 60, "Difficulty": "Easy"})";
    std::string levels = entry;
    for (int i = 1; i < 6; ++i) levels += "," + entry;
    useLevelTable(R"({"starRating": [0, 10, 20, 30], "timePerLevel": 30, "level": [)" + levels +
                  R"(], "variableGoal": [{"num": 1, "den": 1}]})");
    PauseMenu::recommendations = {[] { return false; }, [] {}, [] { return false; }};
    GameScenes::Start(host);

    ASSERT_TRUE(headless.advanceUntil([this] { return headless.isVisible(IntroScene::kStartButton); }, 15))
        << "the splash gives way to the intro";
    ASSERT_NO_FATAL_FAILURE(keys.pressOn(IntroScene::kStartButton));
    ASSERT_TRUE(headless.advanceUntil([this] { return headless.isVisible(IntroScene::kSkipButton); }, 5));
    ASSERT_NO_FATAL_FAILURE(keys.pressOn(IntroScene::kSkipButton));
    ASSERT_TRUE(keys.focusComesTo(MenuScene::kPlayButton)) << "the menu's play button takes the focus";
    ASSERT_NO_FATAL_FAILURE(keys.pressOn(MenuScene::kPlayButton));

    ASSERT_TRUE(headless.advanceUntil([this] { return host.activeSceneIndex() == GameScenes::kTutorialScene; }, 5));
    ASSERT_NO_FATAL_FAILURE(keys.walkTutorial([this] { return host.activeSceneIndex() == GameScenes::kLevelScene; }));
    game = host.findByName("GameManager")->get<GameManager>();

    for (int level = 1; level <= 6; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        for (int order = 0; order < 3; ++order) {
            ASSERT_NO_FATAL_FAILURE(keys.serveRight());
            ASSERT_TRUE(waitForBar());
        }
        ASSERT_TRUE(headless.advanceUntil([this] { return screen().changeLevel; }, 30));
        ASSERT_TRUE(keys.focusComesTo("NextLevelButton")) << "the summary's button takes the focus";
        ASSERT_NO_FATAL_FAILURE(keys.pressOn("NextLevelButton"));
    }

    ASSERT_TRUE(headless.advanceUntil([this] { return headless.isTextVisible("Game over"); }, 15));
    EXPECT_EQ(game->score, 6 * 60);
    EXPECT_EQ(game->wrongOrderBySession, 0);
    ASSERT_TRUE(keys.focusComesTo("FinishButton")) << "the game over's button takes the focus";
    ASSERT_NO_FATAL_FAILURE(keys.pressOn("FinishButton"));
    EXPECT_TRUE(headless.advanceUntil([this] { return host.activeSceneIndex() == GameScenes::kMenuScene; }, 5));
    // The level after the last one has no time to play: the menu offers the game again.
    EXPECT_TRUE(keys.focusComesTo(MenuScene::kStartAgainButton));
    EXPECT_TRUE(keys.ringOnFocus());
    EXPECT_TRUE(headless.isTextVisible("Best score"));
    EXPECT_TRUE(headless.isTextVisible("360"));
}

}  // namespace
