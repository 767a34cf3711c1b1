// The device start-up bridge: it waits for the companion, loads the progress, starts the intro;
// a later visit of the first scene reloads the progress and goes on to the menu.

#include "game/bridges/UserDataManager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/languages/ReadLanguage.hpp"
#include "game/support/StartUpFixture.hpp"

namespace {

using gametest::ZemApp;
using gametest::ZemSaveCache;
using ZemAppExamples::UserDataManager;

// Runs the start-up with the device's bridge in charge. Tests plant a saved progress in the
// companion's cache and then let the scene load it, or call the bridge directly.
class UserDataManagerTest : public gametest::StartUpFixture {
protected:
    // Replaces the whole cached save, leaving its other fields at their defaults. The cache is
    // static and is read during a visit of the first scene, so this has to be called before that
    // visit.
    static void saved(const std::string& progress) {
        ZemApp::GameData save;
        save.game_data = progress;
        ZemSaveCache::_gameSaveData = save;
    }
    // Valid only once the first scene has been loaded, since that is where the GameManager element
    // comes from.
    UserDataManager& bridge() { return *host().findByName("GameManager")->get<UserDataManager>(); }
};

TEST_F(UserDataManagerTest, TheSavedProgressIsLoadedWhenTheCompanionIsReady) {
    saved(R"({"BestScore":75,"SelectedLanguage":"French"})");
    introPlaying();
    EXPECT_EQ(gameManager().bestScore, 75);
    EXPECT_EQ(ReadLanguage::currentLanguage, ReadLanguage::Languages::French);
    EXPECT_TRUE(UserDataManager::initialized);
    EXPECT_TRUE(headless->isVisible(IntroScene::kBackground));
}

TEST_F(UserDataManagerTest, AProgressTextThatIsNoProgressLeavesTheLanguageAndZeroesTheBestScore) {
    struct Case {
        const char* text;
        int best;
        ReadLanguage::Languages language;
    };
    using L = ReadLanguage::Languages;
    // The third text is valid JSON but not an object, and is treated like broken text. The last
    // one shows that the two fields are judged apart: 12 is taken although its language is
    // refused.
    const Case cases[] = {
        {"", 0, L::Spanish},
        {"{not json", 0, L::Spanish},
        {"42", 0, L::Spanish},
        {R"({"BestScore":40,"SelectedLanguage":"Portuguese"})", 40, L::Portuguese},
        {R"({"BestScore":12,"SelectedLanguage":"Tzeltal"})", 12, L::Spanish},  // Tzeltal is not offered
    };
    fresh(R"({"Tzeltal":false})");
    introPlaying();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Language and score are reset before each text. Otherwise the Portuguese of the fourth
        // case would still be set in the fifth, and a score of 0 could be a leftover instead of
        // something the load wrote.
        host().findByName("GameManager")->get<ReadLanguage>()->SelectedLanguage(std::string("Spanish"));
        gameManager().bestScore = 99;
        bridge().LoadDelegate(c.text);
        EXPECT_EQ(gameManager().bestScore, c.best);
        EXPECT_EQ(ReadLanguage::currentLanguage, c.language);
    }
}

TEST_F(UserDataManagerTest, ALaterVisitOfTheFirstSceneReloadsTheProgressAndGoesOnToTheMenu) {
    introPlaying();
    // Kept only to compare identity after the return to the first scene.
    host::Element* first = host().findByName("GameManager");
    ASSERT_TRUE(headless->click(IntroScene::kSkipButton));
    ASSERT_TRUE(sceneBecomes(GameScenes::kMenuScene));
    // The level isn't in the saved text, so finding 3 later shows that the controller itself
    // survived. The best score is in the text and must change to 210.
    gameManager().level = 3;
    saved(R"({"BestScore":210,"SelectedLanguage":"Nahuatl"})");

    host().loadScene(GameScenes::kIntroScene);
    ASSERT_TRUE(sceneBecomes(GameScenes::kMenuScene));
    EXPECT_EQ(host().findByName("GameManager"), first) << "one game controller for the whole run";
    // The name lookup returns a single element, so counting the components is what rules out a
    // second controller elsewhere.
    EXPECT_EQ(host().findComponents<GameManager>().size(), 1u);
    EXPECT_EQ(gameManager().level, 3);
    EXPECT_EQ(gameManager().bestScore, 210);
    EXPECT_EQ(ReadLanguage::currentLanguage, ReadLanguage::Languages::Nahuatl);
    headless->frame();  // the menu's first frame shows the best score
    EXPECT_TRUE(headless->isTextVisible("210"));
}

}  // namespace
