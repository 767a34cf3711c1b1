// The browser start-up bridge and the game's messages to and from the hosting page, with a fake
// page in place of the real one.

#include "game/bridges/DataComm.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "game/bridges/HostPage.hpp"
#include "game/core/GameManager.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "game/support/FakePage.hpp"
#include "game/support/StartUpFixture.hpp"
#include "host/Log.hpp"

namespace {

using Arguments = std::vector<HostPage::Argument>;

class DataCommTest : public gametest::StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        host().platform().setKind(host::PlatformKind::WebGL);
    }
    bool send(const char* method, const std::string& value) {
        return DataComm::SendMessage(host(), "GameManager", method, value);
    }
    gametest::FakePage page;
};

TEST_F(DataCommTest, AsksThePageForThePlayerThenStartsTheIntroWithoutTheCompanion) {
    host().loadScene(GameScenes::kIntroScene);
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].function, "GetInitialInfo");
    EXPECT_EQ(page.calls[0].arguments, (Arguments{std::string("GameManager"), std::string("SetSave"),
                                                  std::string("SetID"), std::string("SetUser")}));
    EXPECT_TRUE(DataComm::initialized);
    headless->frame();
    EXPECT_FALSE(headless->isVisible(IntroScene::kStartButton));
    ASSERT_TRUE(headless->advanceUntil([&] { return headless->isVisible(IntroScene::kStartButton); }, 0.3f));
    EXPECT_TRUE(headless->isVisible(IntroScene::kSkipButton));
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

    EXPECT_TRUE(send("SetSave", ""));
    EXPECT_TRUE(host().log().contains("No hay datos"));
    EXPECT_EQ(gameManager().bestScore, 0);
    EXPECT_EQ(ReadLanguage::currentLanguage, ReadLanguage::Languages::Portuguese);

    EXPECT_FALSE(send("SetScore", "1")) << "no such message";
    EXPECT_FALSE(DataComm::SendMessage(host(), "Nobody", "SetID", "2"));
}

TEST_F(DataCommTest, ASecondBridgeRemovesItsOwnElement) {
    host().loadScene(GameScenes::kIntroScene);
    headless->frame();
    host::Element& second = host().createElement("SecondBridge");
    const auto secondId = second.id();
    second.add<DataComm>();
    headless->frame();
    EXPECT_FALSE(host().isAlive(secondId));
    EXPECT_EQ(DataComm::instance, host().findByName("GameManager")->get<DataComm>());
    EXPECT_EQ(page.calls.size(), 1u);
}

TEST_F(DataCommTest, TheControllersSaveGoesToThePageAsSetGameInfo) {
    GameManager::Save(R"({"BestScore":5})", R"({"level":2})");
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].function, "setGameInfo");
    EXPECT_EQ(page.calls[0].arguments,
              (Arguments{std::string(R"([{"BestScore":5}, {"level":2}])"), 0, std::string("jsonInfo")}));
    HostPage::Connect(nullptr);
    GameManager::Save("{}", "{}");  // no page: nothing to reach, nothing breaks
    EXPECT_EQ(page.calls.size(), 1u);
}

}  // namespace
