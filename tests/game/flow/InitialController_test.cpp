// The intro as a player meets it: nothing until the companion is ready, then one line per press
// of the start button, and the menu after the tenth line or on the skip button.

#include <gtest/gtest.h>

#include <string>

#include "game/support/StartUpFixture.hpp"

namespace {

using gametest::welcomeLine;

class IntroTest : public gametest::StartUpFixture {
protected:
    std::string dialog(int i) { return IntroScene::kDialog + std::to_string(i); }
};

TEST_F(IntroTest, NothingPlaysBeforeTheCompanionIsReady) {
    host().loadScene(GameScenes::kIntroScene);
    headless->advance(2.0f);
    EXPECT_FALSE(headless->isVisible(IntroScene::kStartButton));
    EXPECT_FALSE(headless->isVisible(IntroScene::kSkipButton));
    EXPECT_FALSE(headless->isVisible(IntroScene::kCharacters));
    EXPECT_EQ(host().activeSceneIndex(), GameScenes::kIntroScene);
}

TEST_F(IntroTest, SixLinesInTheFirstBubbleThenOneInEachOtherThenTheMenu) {
    introPlaying();
    EXPECT_TRUE(headless->isVisible(IntroScene::kCharacters));
    EXPECT_FALSE(headless->isVisible(dialog(0)));

    for (int press = 0; press < 10; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(headless->click(IntroScene::kStartButton));
        headless->frame();
        EXPECT_TRUE(headless->isTextVisible(welcomeLine("English", press)));
        const int bubble = press < 6 ? 0 : press - 5;
        EXPECT_TRUE(headless->isVisible(dialog(bubble)));
        for (int later = bubble + 1; later < 5; ++later) EXPECT_FALSE(headless->isVisible(dialog(later)));
        if (press >= 6) {
            EXPECT_TRUE(headless->isTextVisible(welcomeLine("English", 5))) << "the first bubble keeps its last line";
            EXPECT_TRUE(headless->isVisible(dialog(bubble - 1))) << "earlier bubbles stay";
        } else if (press > 0) {
            EXPECT_FALSE(headless->isTextVisible(welcomeLine("English", press - 1)));
        }
    }
    EXPECT_EQ(host().activeSceneIndex(), GameScenes::kIntroScene);
    ASSERT_TRUE(headless->click(IntroScene::kStartButton));
    EXPECT_TRUE(sceneBecomes(GameScenes::kMenuScene));
}

TEST_F(IntroTest, SkipOpensTheMenuAtAnyPoint) {
    for (int presses : {0, 3, 8}) {
        SCOPED_TRACE(presses);
        fresh();
        introPlaying();
        for (int i = 0; i < presses; ++i) ASSERT_TRUE(headless->click(IntroScene::kStartButton));
        ASSERT_TRUE(headless->click(IntroScene::kSkipButton));
        EXPECT_TRUE(sceneBecomes(GameScenes::kMenuScene));
        EXPECT_TRUE(headless->isVisible(MenuScene::kPlayButton));
    }
}

}  // namespace
