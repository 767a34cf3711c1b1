// The first launch of the game with no service reachable, played only through the screen: the
// companion's splash, offline play as the default player, the intro, its skip and the menu.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "game/support/GameState.hpp"
#include "host/Image.hpp"
#include "host/Platform.hpp"
#include "host/Settings.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuScene.hpp"
#include "support/ClosedPort.hpp"
#include "support/TempFolder.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Managers::ZemAppPluginBridge;

class FirstLaunchTest : public testsupport::GameTest {
protected:
    // The token, the shared folder and the configuration belong to the whole process, not to the
    // host, so they are set before the host is built and taken back in TearDown.
    void SetUp() override {
        ::setenv(ZemAppConfig::kTokenVariable, "e8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e2", 1);
        ZemAppPluginBridge::SetSharedFolder(folder.path() / "shared");
        useNoService();
        const auto data = folder.path() / "data";
        // Made before the host is given it as its data folder. It lies in this test's own
        // temporary folder, so no progress from another test turns up and the launch is a first
        // one.
        std::filesystem::create_directories(data);
        headless =
            std::make_unique<host::headless::HeadlessHost>(host::HostOptions{.dataFolder = data, .echoLog = false});
        headless->tieNetwork();  // the companion's checks are real requests
        headless->host().platform().setLocaleName("en_US.UTF-8");
    }
    void TearDown() override {
        // The host goes first, while the folder and configuration it ran with are still in place;
        // only then is the shared state put back for the next test.
        headless.reset();
        ZemAppPluginBridge::SetSharedFolder(std::nullopt);
        ZemAppConfig::ResetCurrent();
        ::unsetenv(ZemAppConfig::kTokenVariable);
    }

    // The service's address is one where nothing listens any more.
    static void useNoService() {
        const std::string address = "127.0.0.1:" + std::to_string(testsupport::closedPort());
        // All the addresses name the same closed port, so whichever one the companion asks, it
        // gets no answer.
        ZemAppConfig config;
        config.serviceScheme = "http";
        config.developmentHost = address;
        config.productionHost = address;
        config.connectionCheckHost = address;
        ZemAppConfig::SetCurrent(config);
    }
    // Advances the game until the element is visible; false if the seconds run out first.
    bool shows(const char* name, float seconds) {
        return headless->advanceUntil([&] { return headless->isVisible(name); }, seconds);
    }

    // Declared before the host, so it is destroyed after it: members go in reverse order.
    testsupport::TempFolder folder{"first-launch"};
    std::unique_ptr<host::headless::HeadlessHost> headless;
};

TEST_F(FirstLaunchTest, OfflineTheIntroFollowsTheSplashAndTheSkipOpensTheMenuWithBestScoreZero) {
    GameScenes::Start(headless->host());
    // The splash is checked from both sides: after 3 s the start button must still be absent, then
    // it has 8 s more to appear, 11 s in all.
    headless->advance(3.0f);
    EXPECT_FALSE(headless->isVisible(IntroScene::kStartButton)) << "the splash is still playing";

    ASSERT_TRUE(shows(IntroScene::kStartButton, 8.0f));
    EXPECT_TRUE(ZemApp::isInitialized());
    EXPECT_EQ(ZemApp::playerData().id, "0");
    EXPECT_TRUE(headless->isVisible(IntroScene::kCharacters));
    EXPECT_FALSE(headless->isVisible(MenuScene::kPlayButton));
    EXPECT_EQ(headless->host().settings().getString("language"), "English");
    // The dimmer stays in the tree during the intro, so it must not take presses, or the click on
    // the start button below would land on it.
    const host::Element* dimmer = Orvex::Framework::UI::ZemAppUI::Instance()->element().find("Background Dimmer");
    ASSERT_NE(dimmer, nullptr);
    EXPECT_FALSE(dimmer->get<host::Image>()->raycastTarget())
        << "the companion's dimmer lets the game's presses through";

    ASSERT_TRUE(headless->click(IntroScene::kStartButton));
    headless->frame();
    EXPECT_TRUE(headless->isVisible(std::string(IntroScene::kDialog) + "0"));

    ASSERT_TRUE(headless->click(IntroScene::kSkipButton));
    ASSERT_TRUE(shows(MenuScene::kPlayButton, 2.0f));
    EXPECT_EQ(headless->host().activeSceneIndex(), GameScenes::kMenuScene);
    // Gives the menu a second to settle before its texts are read.
    headless->advance(1.0f);
    EXPECT_TRUE(headless->isTextVisible("Best score"));
    EXPECT_TRUE(headless->isTextVisible("0"));
    EXPECT_TRUE(headless->isTextShown("Version: "));
}

}  // namespace
