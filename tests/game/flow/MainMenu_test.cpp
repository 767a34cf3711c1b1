// The main menu as a player works it: the best score, play, the options with the language flags
// and the credits.

#include <gtest/gtest.h>

#include <string>

#include "game/languages/ReadLanguage.hpp"
#include "game/support/StartUpFixture.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"
#include "scenes/parts/GameManagerElement.hpp"

namespace {

using gametest::textOf;

// Tests start from openMenu() and then work the menu by element names and flag tags; one that
// needs another player or another set of languages calls fresh() first.
class MainMenuTest : public gametest::StartUpFixture {
protected:
    // The menu as it opens after the intro, for a player at `level` with best score `best`.
    void openMenu(int level = 1, int best = 0) {
        // The menu scene is loaded directly here, without the intro, so the game manager is built
        // by hand first.
        GameManagerElement::Build(host());
        headless->frame();  // the controller's first-frame defaults
        // Written after the frame above, because the defaults set on that frame would replace
        // them, and before the load, so that the menu opens with them.
        gameManager().level = level;
        gameManager().bestScore = best;
        host().loadScene(GameScenes::kMenuScene);
        headless->advance(1.0f);  // the menu's entrance
    }
    // The flag must exist in the current scene, since the lookup is dereferenced directly.
    host::Element& flag(int i) { return *host().findByName("Flag" + std::to_string(i)); }
    // Where the options view lays flag `slot` when every flag is shown.
    static host::Vec2 slot(int k) { return {-330.0f + 330.0f * static_cast<float>(k % 3), k < 3 ? -110.0f : 110.0f}; }
};

TEST_F(MainMenuTest, ShowsTheBestScoreAndPlaysTheTutorialUntilLevelOneIsPassed) {
    struct Case {
        int level;
        int best;
        int scene;
    };
    // A best score of 35 at level 1 still leads to the tutorial: the level picks the scene, not
    // the score.
    for (const Case c : {Case{1, 0, GameScenes::kTutorialScene}, Case{1, 35, GameScenes::kTutorialScene},
                         Case{4, 120, GameScenes::kLevelScene}}) {
        SCOPED_TRACE(c.level);
        // The previous case ended in another scene with its own level and score, so the next one
        // starts over.
        fresh();
        openMenu(c.level, c.best);
        EXPECT_TRUE(headless->isTextVisible(std::to_string(c.best)));
        EXPECT_TRUE(headless->isTextVisible(textOf("English", "best")));
        ASSERT_TRUE(headless->click(MenuScene::kPlayButton));
        EXPECT_TRUE(sceneBecomes(c.scene));
    }
}

TEST_F(MainMenuTest, AFlagSwitchesEveryTextAndShowsItselfAsChosen) {
    openMenu();
    ASSERT_TRUE(headless->click(MenuScene::kOptionsButton));
    headless->frame();
    EXPECT_TRUE(headless->isTextVisible(textOf("English", "options")));
    EXPECT_FALSE(headless->isVisible(MenuScene::kPlayButton));
    for (const char* ownName : MenuScene::kOwnNames) EXPECT_TRUE(headless->isTextVisible(ownName));
    // Reads the colour at the moment of the call, so the same helper serves before and after the
    // switch.
    const auto tint = [&](int i) { return flag(i).get<host::Image>()->color(); };
    // Written as the fraction 77/255, about 0.302, because the colours are compared with plain
    // equality.
    const host::Color grey{77.0f / 255.0f, 77.0f / 255.0f, 77.0f / 255.0f, 1};
    // Flag 1 belongs to English, the language in use at the start, and flag 0 to Spanish, so the
    // white and grey tints trade places after the press below.
    EXPECT_EQ(tint(1), host::Color::white());
    EXPECT_EQ(tint(0), grey);

    ASSERT_TRUE(headless->clickTag("flag0"));
    headless->frame();
    EXPECT_TRUE(headless->isTextVisible(textOf("Spanish", "options")));
    EXPECT_EQ(tint(0), host::Color::white());
    EXPECT_EQ(tint(1), grey);
    // Choosing a language changes the tints; the flag's picture stays that of its own language.
    EXPECT_EQ(flag(4).get<host::Image>()->sprite().name, "flag_tzeltal");

    ASSERT_TRUE(headless->click(MenuScene::kCloseOptions));
    headless->advance(1.0f);
    EXPECT_TRUE(headless->isTextVisible(textOf("Spanish", "best")));
    ASSERT_TRUE(headless->click(MenuScene::kCreditsButton));
    headless->frame();
    EXPECT_TRUE(headless->isTextVisible(textOf("Spanish", "credits")));
    EXPECT_TRUE(headless->isTextVisible(textOf("Spanish", "team")));
    // Catches a text that missed the switch, provided it contains the word "English".
    for (const std::string& shown : headless->visibleTexts())
        EXPECT_EQ(shown.find("English"), std::string::npos) << shown;
    ASSERT_TRUE(headless->click(MenuScene::kCloseCredits));
    headless->frame();
    EXPECT_TRUE(headless->isVisible(MenuScene::kPlayButton));
    EXPECT_TRUE(headless->isTextShown(textOf("Spanish", "version") + " "));
}

TEST_F(MainMenuTest, ALanguageLoadAfterTheMenuIsGoneLeavesItsFlagsAlone) {
    openMenu();
    ASSERT_TRUE(headless->click(MenuScene::kOptionsButton));
    ASSERT_TRUE(headless->clickTag("flag3"));
    ASSERT_TRUE(headless->click(MenuScene::kCloseOptions));
    ASSERT_TRUE(headless->click(MenuScene::kPlayButton));
    ASSERT_TRUE(sceneBecomes(GameScenes::kTutorialScene));

    // As the progress reload of a later visit of the first scene does.
    auto& language = *host().findByName("GameManager")->get<ReadLanguage>();
    // The reader sits on the GameManager element, which is still found after the menu scene has
    // been left, so a load can happen when no flags exist.
    language.SelectedLanguage(std::string("Portuguese"));
    EXPECT_EQ(GameManager::Language.Options, textOf("Portuguese", "options"));
    // The texts changed above although no flag button is held any more, so the load does not
    // depend on the menu being there.
    EXPECT_EQ(language.flagButton(0), nullptr);
}

TEST_F(MainMenuTest, WithFourLanguagesTheFlagsSitInSlotsZeroTwoThreeAndFive) {
    // Turns two of the six languages off before the menu opens.
    fresh(R"({"Tzeltal":false,"Nahuatl":false})");
    openMenu();
    ASSERT_TRUE(headless->click(MenuScene::kOptionsButton));
    headless->frame();
    // In slot(), k % 3 gives the column and k < 3 the row: slot 2 is (330, -110) and slot 3 is
    // (-330, 110). Four flags therefore take the outer columns of both rows and leave the middle
    // slots 1 and 4 empty.
    const int slots[] = {0, 2, 3, 5};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(headless->isVisible("Flag" + std::to_string(i)));
        EXPECT_EQ(flag(i).localPosition(), slot(slots[i]));
        EXPECT_TRUE(headless->isTextVisible(MenuScene::kOwnNames[static_cast<std::size_t>(i)]));
    }
    EXPECT_FALSE(headless->isVisible("Flag4"));
    EXPECT_FALSE(headless->isVisible("Flag5"));
    EXPECT_FALSE(headless->isTextVisible(MenuScene::kOwnNames[4]));
}

TEST_F(MainMenuTest, TheLongerLanguagesGetTheirFontSizes) {
    openMenu();
    // The reference stays good through the switches below, because the options open and close
    // within the same menu scene.
    const host::Text& caption = *host().findByName("BestScoreCaption")->get<host::Text>();
    // EXPECT is used here because GoogleTest's ASSERT macros return without a value and so cannot
    // stand in a lambda that returns a size.
    const auto sizeIn = [&](const char* flagTag) {
        EXPECT_TRUE(headless->click(MenuScene::kOptionsButton));
        EXPECT_TRUE(headless->clickTag(flagTag));
        EXPECT_TRUE(headless->click(MenuScene::kCloseOptions));
        return caption.fontSize();
    };
    EXPECT_EQ(caption.fontSize(), MenuScene::kCaptionSize);
    const float tzeltal = sizeIn("flag4");
    const float nahuatl = sizeIn("flag5");
    EXPECT_LT(tzeltal, MenuScene::kCaptionSize);
    EXPECT_LT(nahuatl, MenuScene::kCaptionSize);
    EXPECT_NE(tzeltal, nahuatl);
    // Going back to a language of normal size shows that the smaller sizes do not stick.
    EXPECT_EQ(sizeIn("flag2"), MenuScene::kCaptionSize);
}

}  // namespace
