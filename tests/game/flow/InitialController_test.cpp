// The intro as a player meets it: nothing until the companion is ready, then one line per press
// of the start button, and the menu after the tenth line or on the skip button.

#include <gtest/gtest.h>

#include <string>

#include "game/flow/InitialController.hpp"
#include "game/support/StartUpFixture.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"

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

// Five bubbles at once were more than a young reader could follow: each press shows the line's
// own bubble alone.
TEST_F(IntroTest, OneBubbleAtATimeEachWithItsLineThenTheMenu) {
    introPlaying();
    EXPECT_TRUE(headless->isVisible(IntroScene::kCharacters));
    EXPECT_FALSE(headless->isVisible(dialog(0)));

    for (int press = 0; press < 10; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(headless->click(IntroScene::kStartButton));
        headless->frame();
        EXPECT_TRUE(headless->isTextVisible(welcomeLine("English", press)));
        if (press > 0) {
            EXPECT_FALSE(headless->isTextVisible(welcomeLine("English", press - 1)));
        }
        const auto shown = InitialController::kBubbleOfLine[static_cast<std::size_t>(press)];
        for (int bubble = 0; bubble < 5; ++bubble)
            EXPECT_EQ(headless->isVisible(dialog(bubble)), bubble == shown) << "bubble " << bubble;
    }
    EXPECT_EQ(host().activeSceneIndex(), GameScenes::kIntroScene);
    ASSERT_TRUE(headless->click(IntroScene::kStartButton));
    EXPECT_TRUE(sceneBecomes(GameScenes::kMenuScene));
}

// The example order is drawn as well as written: a glass per flavour filled with its fraction.
TEST_F(IntroTest, TheExampleOrderShowsEachFractionAsAGlass) {
    introPlaying();
    for (int press = 0; press < 4; ++press) ASSERT_TRUE(headless->click(IntroScene::kStartButton));
    headless->frame();
    ASSERT_TRUE(headless->isTextVisible(welcomeLine("English", 3)));
    struct Part {
        const char* flavour;
        int layer;
        float amount;
        const char* text;
    };
    const Part parts[] = {{"strawberry", 0, 0.25f, "1/4"}, {"vanilla", 1, 0.5f, "1/2"}, {"chocolate", 2, 0.25f, "1/4"}};
    const host::Element* example = host().findByName(IntroScene::kExample);
    ASSERT_NE(example, nullptr);
    EXPECT_TRUE(example->activeInHierarchy());
    for (const Part& p : parts) {
        SCOPED_TRACE(p.flavour);
        const host::Element* glass = example->find(p.flavour);
        ASSERT_NE(glass, nullptr);
        const host::Image* layer = glass->find("Layer" + std::to_string(p.layer))->get<host::Image>();
        EXPECT_EQ(layer->sprite().name, std::string("layer_") + p.flavour);
        EXPECT_FLOAT_EQ(layer->fillAmount(), p.amount);
        EXPECT_TRUE(headless->isTextVisible(p.text));
    }
    // The next line puts the pictures away with their bubble.
    ASSERT_TRUE(headless->click(IntroScene::kStartButton));
    headless->frame();
    EXPECT_FALSE(example->activeInHierarchy());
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
