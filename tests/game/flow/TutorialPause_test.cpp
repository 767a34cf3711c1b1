/*
 * Opens the tutorial, stops it with the pause canvas and follows both ways out: resuming and going
 * home. The tutorial fixture plays the script up to a chosen step, and real clicks then go to the
 * canvas, with the time scale telling whether the game stands still.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/PauseController.hpp"
#include "game/flow/TutorialFixture.hpp"
#include "host/Host.hpp"
#include "scenes/GameScenes.hpp"

namespace {

// The pause canvas over the tutorial: the child may stop the script and go on, or leave for the
// first scene of the game.
class TutorialPause : public TutorialFixture {
protected:
    static constexpr const char* kFirstStandIn = "FirstStandIn";
    std::vector<SoundtrackManager::tracksAvailable> pauseThemes;

    void SetUp() override {
        TutorialFixture::SetUp();
        host.registerScene(GameScenes::kIntroScene, "Intro", [](host::Host& h) { h.createElement(kFirstStandIn); });
        PauseController::OnSoundtrackChange.join(&owner, [this](auto theme) { pauseThemes.push_back(theme); });
    }
    void TearDown() override {
        PauseController::OnSoundtrackChange.leaveAll(&owner);
        TutorialFixture::TearDown();
    }
};

TEST_F(TutorialPause, APauseHoldsTheScriptAndCoversItsButtonsUntilTheChildGoesOn) {
    open();
    // The seventh step waits for the child's tap on the example's send button.
    runSteps(7);
    ASSERT_EQ(waiting(), Wait::sendButton);
    ASSERT_TRUE(headless.click("PauseCanvasButton"));
    EXPECT_EQ(host.time().timeScale(), 0.0f);

    // The results of these clicks are ignored on purpose: what counts is that the script's counter
    // stays at 7.
    headless.click("SendButton");
    headless.click("ExitButton");
    headless.frame();
    EXPECT_EQ(script().counter, 7) << "the pause menu takes the presses meant for the scene";
    EXPECT_FALSE(levelLoaded());

    ASSERT_TRUE(headless.click("PauseCanvasResume"));
    EXPECT_EQ(host.time().timeScale(), 1.0f);
    ASSERT_TRUE(headless.click("SendButton"));
    headless.frame();
    EXPECT_EQ(script().counter, 8);
}

TEST_F(TutorialPause, LeavingFromThePauseOpensTheFirstSceneWithTheMenuThemeAndTimeRunning) {
    open();
    runSteps(2);
    ASSERT_TRUE(headless.click("PauseCanvasButton"));
    ASSERT_TRUE(headless.click("PauseCanvasHome"));
    EXPECT_EQ(host.activeSceneIndex(), GameScenes::kIntroScene);
    EXPECT_NE(host.findByName(kFirstStandIn), nullptr);
    EXPECT_EQ(pauseThemes, std::vector{SoundtrackManager::tracksAvailable::menuTheme});
    // The pause set the scale to 0, so leaving has to restore it or the next scene would stand
    // still.
    EXPECT_EQ(host.time().timeScale(), 1.0f);
}

}  // namespace
