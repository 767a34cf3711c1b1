// The browser start-up bridge and the game's messages to and from the hosting page, with a fake
// page in place of the real one.

#include "game/bridges/DataComm.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "companion/ui/ZemAppTemplate.hpp"
#include "game/bridges/HostPage.hpp"
#include "game/core/GameManager.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "game/support/FakePage.hpp"
#include "game/support/StartUpFixture.hpp"
#include "host/Files.hpp"
#include "host/Log.hpp"

namespace {

using Arguments = std::vector<HostPage::Argument>;
using gametest::ZemApp;

// Sets up the game as it runs in a browser, with a fake page that records what it is asked. The
// tests load the intro scene themselves, after the platform has been set.
class DataCommTest : public gametest::StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        // Must come before the first scene is loaded, because the bridges start with that scene
        // and the platform decides which of them works.
        host().platform().setKind(host::PlatformKind::WebGL);
    }
    // Plays the page's part: the message is addressed by element name and method name, as text.
    // The result is false when either name matches nothing.
    bool send(const char* method, const std::string& value) {
        return DataComm::SendMessage(host(), "GameManager", method, value);
    }
    gametest::FakePage page;
};

// The page answers once the game's call has returned, as a browser's page does.
TEST_F(DataCommTest, ThePageGivesPlayerAndProgressTheIntroStartsAndTheCompanionRecordsTheSession) {
    // Registered before the scene is loaded so that the companion's own start-up can run here. The
    // later-visit test does without it and sets the companion's initialized flag by hand.
    Orvex::Framework::UI::ZemAppTemplate::Register(host());
    host().loadScene(GameScenes::kIntroScene);
    // No frame has run yet, so the request goes out while the scene loads. It carries the name of
    // the element to answer and the three methods the page should call on it.
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].function, "GetInitialInfo");
    EXPECT_EQ(page.calls[0].arguments, (Arguments{std::string("GameManager"), std::string("SetSave"),
                                                  std::string("SetID"), std::string("SetUser")}));
    EXPECT_TRUE(DataComm::initialized);
    EXPECT_TRUE(send("SetSave", R"({"BestScore":30,"SelectedLanguage":"French"})"));
    EXPECT_TRUE(send("SetID", "481"));
    EXPECT_TRUE(send("SetUser", "luna"));

    headless->frame();
    // The answers don't show the intro at once: one frame later the start button is still hidden,
    // and it has to appear within the 0.3 limit given below.
    EXPECT_FALSE(headless->isVisible(IntroScene::kStartButton));
    ASSERT_TRUE(headless->advanceUntil([&] { return headless->isVisible(IntroScene::kStartButton); }, 0.3f));
    EXPECT_TRUE(headless->isVisible(IntroScene::kBackground));
    EXPECT_EQ(gameManager().bestScore, 30);
    EXPECT_EQ(ReadLanguage::currentLanguage, ReadLanguage::Languages::French);
    EXPECT_EQ(GameManager::Id, "481");
    EXPECT_EQ(GameManager::User, "luna");
    EXPECT_FALSE(host().findByName("GameManager")->get<ZemAppExamples::UserDataManager>()->enabled())
        << "the device's bridge stays off";

    // Offline, with no token: the companion plays its start-up and keeps the sessions on the device.
    ASSERT_TRUE(headless->advanceUntil([] { return ZemApp::isInitialized(); }, 10.0f));
    // The session is dereferenced on the next line to build the file name, so the test must stop
    // here if there is none.
    ASSERT_TRUE(ZemApp::currentGameSesion);
    const std::string cache = "sessionsCache_" + ZemApp::currentGameSesion->player_id + ".db";
    // The session is kept in memory until the application is paused. The file's absence here shows
    // that the pause, not the start-up, writes it.
    EXPECT_FALSE(host().files().exists(cache));
    host().applicationPause(true);
    EXPECT_TRUE(host().files().exists(cache));
    EXPECT_EQ(page.calls.size(), 1u) << "the page is asked once";
}

TEST_F(DataCommTest, ALaterVisitOfTheFirstSceneGoesOnToTheMenuAskingThePageNoMore) {
    host().loadScene(GameScenes::kIntroScene);
    ZemApp::_isInitialized = true;  // the companion's start-up is over
    ASSERT_TRUE(headless->advanceUntil([&] { return headless->isVisible(IntroScene::kSkipButton); }, 0.3f));
    ASSERT_TRUE(headless->click(IntroScene::kSkipButton));
    ASSERT_TRUE(sceneBecomes(GameScenes::kMenuScene));

    // This load asks nothing of the page, so the count stays at the one call from the first visit.
    // The intro is passed over too, as the menu comes up without a click.
    host().loadScene(GameScenes::kIntroScene);
    ASSERT_TRUE(sceneBecomes(GameScenes::kMenuScene));
    EXPECT_EQ(page.calls.size(), 1u);
    EXPECT_FALSE(host().findByName("GameManager")->get<ZemAppExamples::UserDataManager>()->enabled())
        << "the device's bridge stays off on a later visit too";
    // The flag is static and is set when the device's bridge completes its start-up. False here
    // means that bridge never got that far on either visit.
    EXPECT_FALSE(ZemAppExamples::UserDataManager::initialized);
}

TEST_F(DataCommTest, ThePageSetsPlayerAndProgress) {
    host().loadScene(GameScenes::kIntroScene);
    headless->frame();
    EXPECT_TRUE(send("SetID", "481"));
    EXPECT_TRUE(send("SetUser", "luna"));
    EXPECT_EQ(GameManager::Id, "481");
    EXPECT_EQ(GameManager::User, "luna");

    EXPECT_TRUE(send("SetSave", R"({"BestScore":42,"SelectedLanguage":"Portuguese"})"));
    EXPECT_EQ(gameManager().bestScore, 42);
    EXPECT_EQ(ReadLanguage::currentLanguage, ReadLanguage::Languages::Portuguese);
    EXPECT_TRUE(host().log().contains("languageFromDB: Portuguese"));
    EXPECT_TRUE(host().log().contains("BestScore from DB: 42 SelectedLanguage: Portuguese"));

    // An empty save is not ignored: the best score falls from 42 to 0, while the language chosen
    // by the previous save stays.
    EXPECT_TRUE(send("SetSave", ""));
    EXPECT_TRUE(host().log().contains("No hay datos"));
    EXPECT_EQ(gameManager().bestScore, 0);
    EXPECT_EQ(ReadLanguage::currentLanguage, ReadLanguage::Languages::Portuguese);

    EXPECT_FALSE(send("SetScore", "1")) << "no such message";
    // An unknown element is reported by the result as well, even though the method name is a valid
    // one.
    EXPECT_FALSE(DataComm::SendMessage(host(), "Nobody", "SetID", "2"));
}

TEST_F(DataCommTest, ASecondBridgeRemovesItsOwnElement) {
    host().loadScene(GameScenes::kIntroScene);
    headless->frame();
    host::Element& second = host().createElement("SecondBridge");
    // The id is copied while the element exists, because the reference can't be used once the
    // bridge has removed its element.
    const auto secondId = second.id();
    second.add<DataComm>();
    headless->frame();
    EXPECT_FALSE(host().isAlive(secondId));
    // The newcomer gives way: the static instance still points to the bridge on GameManager, and
    // no second request reaches the page.
    EXPECT_EQ(DataComm::instance, host().findByName("GameManager")->get<DataComm>());
    EXPECT_EQ(page.calls.size(), 1u);
}

TEST_F(DataCommTest, TheControllersSaveGoesToThePageAsSetGameInfo) {
    GameManager::Save(R"({"BestScore":5})", R"({"level":2})");
    // This test loads no scene, so there is no start-up request and the one recorded call is the
    // save.
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].function, "setGameInfo");
    // The two texts are joined, in the order given, into one JSON array, followed by the number 0
    // and a fixed name. The texts are inserted as they are, so each has to be valid JSON already.
    EXPECT_EQ(page.calls[0].arguments,
              (Arguments{std::string(R"([{"BestScore":5}, {"level":2}])"), 0, std::string("jsonInfo")}));
    // Disconnects the fake page. The count staying at 1 shows that the next save doesn't reach it.
    HostPage::Connect(nullptr);
    GameManager::Save("{}", "{}");  // no page: nothing to reach, nothing breaks
    EXPECT_EQ(page.calls.size(), 1u);
}

}  // namespace
