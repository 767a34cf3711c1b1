#include <gtest/gtest.h>

#include <vector>

#include "game/flow/PauseController.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/parts/PauseCanvas.hpp"

namespace {

class PauseControllerTest : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    // Its address is the key under which the handler joins and leaves; the value is not used.
    int owner = 0;
    std::vector<SoundtrackManager::tracksAvailable> themes;
    PauseController* pause = nullptr;

    void SetUp() override {
        host.registerScene(PauseController::kFirstScene, "First",
                           [](host::Host& h) { h.createElement("FirstStandIn"); });
        PauseController::OnSoundtrackChange.join(&owner, [this](auto theme) { themes.push_back(theme); });
        host::Host::BuildScope scope(host);
        pause = &PauseCanvas::Build(host.createElement("Canvas"));
    }
    // The event is static and the handler captures this fixture, so staying joined would leave a
    // dangling handler behind.
    void TearDown() override { PauseController::OnSoundtrackChange.leaveAll(&owner); }
};

TEST_F(PauseControllerTest, TheCanvasStopsTheGameAndResumingStartsItAgain) {
    headless.frame();
    ASSERT_NE(pause->MenuCanvas, nullptr);
    EXPECT_FALSE(pause->MenuCanvas->activeSelf());
    ASSERT_TRUE(headless.click("PauseCanvasButton"));
    EXPECT_TRUE(pause->MenuCanvas->activeInHierarchy());
    EXPECT_EQ(host.time().timeScale(), 0.0f);
    ASSERT_TRUE(headless.click("PauseCanvasResume"));
    EXPECT_FALSE(pause->MenuCanvas->activeSelf());
    EXPECT_EQ(host.time().timeScale(), 1.0f);
    // Pausing and resuming announce no theme; that belongs to the return.
    EXPECT_TRUE(themes.empty());
}

// The return is pressed from a stopped game; the first scene must not start frozen.
TEST_F(PauseControllerTest, TheReturnGoesToTheFirstSceneWithTheMenuThemeAndTimeRunning) {
    headless.frame();
    ASSERT_TRUE(headless.click("PauseCanvasButton"));
    ASSERT_TRUE(headless.click("PauseCanvasHome"));
    // Comparing the whole list also proves that the theme was announced just once.
    EXPECT_EQ(themes, std::vector{SoundtrackManager::tracksAvailable::menuTheme});
    EXPECT_EQ(host.activeSceneIndex(), PauseController::kFirstScene);
    EXPECT_NE(host.findByName("FirstStandIn"), nullptr);
    EXPECT_EQ(host.time().timeScale(), 1.0f);
}

}  // namespace
