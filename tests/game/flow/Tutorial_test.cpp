/*
 * Plays the tutorial scene on a headless host, pressing through its steps and letting simulated
 * time pass, then checks what is on screen, which sounds were recorded and which amounts stand in
 * the static GameManager::values. The fixture supplies open, runSteps, next and the recorded
 * sounds; a test opens the scene before it reaches for script(). The verdict tests turn on
 * GlassController::showMessage, raised by hand or waited for until a glass arrives. The last test
 * uses the plain game fixture, since it only asks what has been registered.
 */
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/TutorialController.hpp"
#include "game/flow/TutorialFixture.hpp"
#include "game/support/GameState.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/tutorial/TutorialTemplates.hpp"

namespace {

using Sound = FxManager::soundsAvailable;
using Values = std::array<float, 4>;

class Tutorial : public TutorialFixture {
protected:
    // Runs frames until a glass of the example machines reaches the end of its track.
    bool glassArrives(float seconds) {
        bool arrived = false;
        int listener = 0;
        // The address of the local listener is the key for leaving again. The event is static and
        // the lambda holds a reference to arrived, so the listener has to leave before this method
        // returns, whether or not a glass came.
        GlassController::showMessage.join(&listener, [&arrived] { arrived = true; });
        headless.advanceUntil([&arrived] { return arrived; }, seconds);
        GlassController::showMessage.leaveAll(&listener);
        headless.frame();
        return arrived;
    }
};

struct VerdictCase {
    int counter;
    const char* boss;  // null: no verdict
    std::optional<Sound> sound;
};

TEST_F(Tutorial, TheVerdictFollowsTheLastStepRun) {
    // Steps 7 and 10 sit on either side of the two judged steps, so a verdict given one step too
    // early or too late fails here.
    const VerdictCase cases[] = {
        {7, nullptr, {}}, {8, "HappyBoss", Sound::correct}, {9, "AngryBoss", Sound::wrong}, {10, nullptr, {}}};
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counter);
        // All rows share one scene. Without this clean-up the happy boss of row 8 would still be
        // showing in row 9.
        script().happyBoss->setActive(false);
        script().angryBoss->setActive(false);
        verdictSounds.clear();
        script().counter = c.counter;
        GlassController::showMessage.raise();
        headless.frame();
        // The null test comes first because a std::string must not be built from a null pointer.
        EXPECT_EQ(shown("HappyBoss"), c.boss && std::string(c.boss) == "HappyBoss");
        EXPECT_EQ(shown("AngryBoss"), c.boss && std::string(c.boss) == "AngryBoss");
        EXPECT_EQ(verdictSounds, c.sound ? std::vector{*c.sound} : std::vector<Sound>{});
    }
}

TEST_F(Tutorial, PressingOnBeforeTheRightGlassIsFullJudgesOnlyTheWrongOne) {
    open();
    runSteps(8);
    headless.advance(2.0f);  // the first glass is on its way
    ASSERT_TRUE(next());
    EXPECT_EQ(stoppedSounds, std::vector{Sound::filled}) << "the cut-off pouring is silenced";
    // The extra parentheses stop the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(GameManager::values, (Values{0.125f, 0.5f, 0.875f, 0}));
    // Twenty seconds is only the upper limit; the wait ends as soon as the glass arrives.
    EXPECT_TRUE(glassArrives(20.0f));
    EXPECT_TRUE(shown("AngryBoss"));
    EXPECT_FALSE(shown("HappyBoss"));
    EXPECT_EQ(verdictSounds, std::vector{Sound::wrong});
}

TEST_F(Tutorial, LeavingTheMachinesMidPourBringsNoVerdictAndClearsTheAmounts) {
    open();
    runSteps(9);
    headless.advance(2.0f);
    ASSERT_TRUE(next());
    EXPECT_EQ(GameManager::values, Values{});
    EXPECT_FALSE(glassArrives(20.0f)) << "the hidden machines stand still";
    EXPECT_FALSE(shown("AngryBoss"));
    EXPECT_TRUE(verdictSounds.empty());
    // One stop for each pour cut short: the first when runSteps moves from step 8 to step 9, the
    // second at the press above.
    EXPECT_EQ(stoppedSounds, (std::vector{Sound::filled, Sound::filled}));
}

TEST_F(Tutorial, ShorterTextEndsTheScriptEarly) {
    for (const int lines : {3, 0}) {
        SCOPED_TRACE(lines);
        useLines(lines);
        open();
        // runSteps takes the step to reach, not a number to add: with three lines the calls 1, 2,
        // 3, 4 leave the counter at 1, 2, 3, 4. With no lines the loop still runs one step.
        for (int press = 1; press <= lines + 1; ++press) {
            runSteps(press);
            EXPECT_EQ(script().counter, press);
            EXPECT_EQ(TutorialController::instance->counter, press);
        }
        // The extra step keeps the last line.
        if (lines > 0) {
            EXPECT_EQ(TutorialController::instance->tutorial->text(), "Line " + std::to_string(lines - 1));
        }
        EXPECT_FALSE(levelLoaded());
        // Three lines end on the cloud, whose tap is then the last step.
        if (!doWhatTheTutorialAsks()) {
            ASSERT_TRUE(headless.advanceUntil([this] { return shown("NextButton"); }, 3.0f));
            ASSERT_TRUE(next());
        }
        EXPECT_TRUE(levelLoaded());
    }
}

TEST_F(Tutorial, LeavingEarlyClearsTheExampleAmountsAndOpensTheLevel) {
    open();
    runSteps(8);
    // Amounts must be set at this point, or finding zeros after the exit would prove nothing.
    ASSERT_NE(GameManager::values, Values{});
    ASSERT_TRUE(headless.click("ExitButton"));
    EXPECT_EQ(GameManager::values, Values{});
    EXPECT_TRUE(levelLoaded());
}

TEST_F(Tutorial, TheTutorialCanBeTakenAgainAfterLeavingIt) {
    open();
    runSteps(2);
    ASSERT_TRUE(headless.click("ExitButton"));
    ASSERT_TRUE(levelLoaded());

    open();
    ASSERT_NE(TutorialController::instance, nullptr);
    ASSERT_NE(GamePlayTutorial::instance, nullptr);
    // One entry per opening, so the second visit has added its own.
    EXPECT_EQ(themes.size(), 2u);
    ASSERT_TRUE(next());
    EXPECT_TRUE(headless.isTextVisible("Line 0"));
    EXPECT_TRUE(shown(script().customers[0]));
}

TEST_F(Tutorial, ALaterControllerOrScriptRemovesItsOwnElement) {
    open();
    TutorialController* controller = TutorialController::instance;
    GamePlayTutorial* gameplay = GamePlayTutorial::instance;
    host::Element& extraController = host.createElement("ExtraController");
    extraController.add<TutorialController>();
    host::Element& extraScript = host.createElement("ExtraScript");
    extraScript.add<GamePlayTutorial>();
    // Both flags are read before the next frame; after it the test no longer touches the extra
    // elements.
    EXPECT_TRUE(extraController.isDestroyed());
    EXPECT_TRUE(extraScript.isDestroyed());
    headless.frame();
    EXPECT_EQ(TutorialController::instance, controller);
    EXPECT_EQ(GamePlayTutorial::instance, gameplay);
    // A duplicate that still listened would count the same press a second time, giving 2.
    ASSERT_TRUE(next());
    EXPECT_EQ(script().counter, 1) << "one step per press";
}

using TutorialRegistry = testsupport::GameTest;

TEST_F(TutorialRegistry, TheGameRegistersTheTutorialSceneAndEveryPiece) {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    GameScenes::Register(headless.host());
    EXPECT_TRUE(headless.host().hasScene(GameScenes::kTutorialScene));
    for (std::string_view path :
         {TutorialTemplates::kCustomer0, TutorialTemplates::kCustomer1, TutorialTemplates::kCustomer2,
          TutorialTemplates::kTime, TutorialTemplates::kTimeArrow, TutorialTemplates::kCloud,
          TutorialTemplates::kSliders, TutorialTemplates::kDispatchers})
        EXPECT_TRUE(headless.host().hasTemplate(path)) << path;
}

}  // namespace
