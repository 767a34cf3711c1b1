/*
 * Tests the controller that moves the level screen between bar, machines and summary. SetUp builds
 * the views as bare elements, hands them to the controller and joins its outgoing events, which
 * are collected by name in told. The tests then play the other side: they raise the static events
 * of clock, cloud, glass and panel, or call the controller directly, and compare visible views and
 * told. Several checks depend on elapsed time, so the order of raise, advance and expect matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "game/audio/FxManager.hpp"
#include "game/core/Cloud.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/FinalPanel.hpp"
#include "game/flow/Mask.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

// One list serves both joining and leaving, so an event added here is also released in TearDown.
std::vector<std::pair<host::Event<>*, std::string>> screenEvents() {
    return {{&UIcontroller::gameStart, "gameStart"},
            {&UIcontroller::activeBackgrounds, "activeBackgrounds"},
            {&UIcontroller::activeFinalPanel, "activeFinalPanel"},
            {&UIcontroller::desactiveFinalPanel, "desactiveFinalPanel"},
            {&UIcontroller::continueTime, "continueTime"},
            {&UIcontroller::stopTime, "stopTime"}};
}

// The in-level screen with its views as plain elements, and what it tells the others, in order.
class LevelScreen : public testsupport::GameTest {
protected:
    // Has to stay above host, because members are initialised in declaration order and the
    // reference is taken from this object.
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    std::vector<std::string> told;
    std::vector<FxManager::soundsAvailable> sounds;
    // Both pointers refer to components that belong to elements of the host, so they are not
    // deleted here.
    host::SpriteRenderer* overlay = nullptr;
    UIcontroller* ui = nullptr;

    host::Element& view(const char* name, bool shown) {
        host::Element& e = host.createElement(name);
        e.setActive(shown);
        return e;
    }

    void SetUp() override {
        GameManager::Language.Level = "Level";
        GameManager::Language.Score = "Score";
        GameManager::Language.MoneyMoneyMoney = "Money!";
        GameManager::Language.TimeIsMoney = "Hurry!";
        // The number of machines matches the template name registered below,
        // "Prefabs/3Dispatchers". The template only sets a tag, which is what the tests look for.
        LevelManager::n_machines = 3;
        host.registerTemplate("Prefabs/3Dispatchers", [](host::Element& root) { root.setTag("Dispatchers"); });
        // Joined before the first frame, otherwise the gameStart raised there would be missed.
        for (const auto& [event, name] : screenEvents())
            event->join(this, [this, label = name] { told.push_back(label); });
        UIcontroller::OnClickSound.join(this, [this](FxManager::soundsAvailable s) { sounds.push_back(s); });

        host::Element& mask = view("Mask", true);
        overlay = &mask.add<host::SpriteRenderer>();
        mask.add<Mask>();
        host::Element& screen = host.createElement("UIController");
        ui = &screen.add<UIcontroller>();
        // Positions matter: bar, machines, summary and mask here, then happy at 0 and angry at 1
        // in faces, which the speech texts below rely on.
        ui->scenes = {&view("Bar", true), &view("Dispatching", false), &view("Summary", false), &mask};
        ui->faces = {&view("Happy", false), &view("Angry", false)};
        ui->panelLevel = &view("PanelLevel", false);
        ui->panelScore = &view("PanelScore", false);
        ui->TextLevel = &ui->panelLevel->add<host::Text>();
        ui->TextScore = &ui->panelScore->add<host::Text>();
        ui->txtHappyBoss = &ui->faces[0]->add<host::Text>();
        ui->txtAngryBoss = &ui->faces[1]->add<host::Text>();
        ui->nextLevelButton = &view("Next", false);
        // Runs the controller's first frame, so each test begins with gameStart already in told.
        headless.frame();
    }

    void TearDown() override {
        // The events are static and outlive the fixture; a listener left behind would write into a
        // destroyed told.
        for (const auto& entry : screenEvents()) entry.first->leaveAll(this);
        UIcontroller::OnClickSound.leaveAll(this);
    }

    // Relies on findByName passing over inactive elements: a view that exists but is switched off
    // counts as not shown.
    bool shown(const char* name) const { return host.findByName(name) != nullptr; }
    int count(const std::string& name) const { return static_cast<int>(std::count(told.begin(), told.end(), name)); }
};

TEST_F(LevelScreen, FirstFrameStartsTheGameAndWritesTheBossesSpeech) {
    EXPECT_EQ(told, std::vector<std::string>{"gameStart"});
    EXPECT_EQ(ui->txtHappyBoss->text(), "Money!");
    EXPECT_EQ(ui->txtAngryBoss->text(), "Hurry!");
    ui->Level(3);
    ui->Score(120);
    EXPECT_EQ(ui->TextLevel->text(), "Level: 3");
    EXPECT_EQ(ui->TextScore->text(), "Score: 120");
}

struct OrderCase {
    bool wrong;
    const char* face;
    FxManager::soundsAvailable sound;
    std::vector<std::string> afterFilling;
    bool panelsBack;
};

TEST_F(LevelScreen, AnOrderGoesToTheMachinesAndBackToTheBar) {
    // Both orders run on the same controller, the right one first, so the second row also depends
    // on the first having been cleared away. The panels return after a right order but stay hidden
    // after a wrong one.
    const OrderCase cases[] = {
        {false, "Happy", FxManager::soundsAvailable::correct, {"continueTime"}, true},
        // The next waiting customer is brought just before the clock stops for the restart screen.
        {true, "Angry", FxManager::soundsAvailable::wrong, {"continueTime", "activeBackgrounds"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrong);
        // Drops the gameStart of SetUp and the events of the previous row, so told can be compared
        // whole.
        told.clear();
        sounds.clear();
        TimeController::timeStart.raise();  // the attempt's clock has started: S1
        EXPECT_TRUE(shown("PanelLevel"));
        Cloud::cloudIsShown.raise();  // S2
        EXPECT_FALSE(shown("PanelLevel"));
        EXPECT_FALSE(shown("PanelScore"));

        // The argument says whether the order was wrong: true leads to the angry face, false to
        // the happy one.
        ui->Condition(c.wrong);  // S3
        EXPECT_TRUE(ui->dispatching);
        EXPECT_TRUE(shown("Dispatching"));
        EXPECT_FALSE(shown("Bar"));
        EXPECT_FALSE(overlay->enabled());
        ASSERT_NE(ui->dispatchingMachines, nullptr);
        EXPECT_EQ(ui->dispatchingMachines->tag(), "Dispatchers");

        GlassController::showMessage.raise();  // S4
        EXPECT_TRUE(shown(c.face));
        EXPECT_EQ(sounds, std::vector<FxManager::soundsAvailable>{c.sound});

        GlassController::finishSmoothies.raise();
        headless.frame();
        EXPECT_EQ(told, c.afterFilling);
        EXPECT_FALSE(ui->dispatching);
        EXPECT_FALSE(shown(c.face));
        EXPECT_FALSE(shown("Dispatching"));
        EXPECT_TRUE(shown("Bar"));
        EXPECT_TRUE(overlay->enabled());
        EXPECT_EQ(host.findByTag("Dispatchers"), nullptr);
        EXPECT_EQ(shown("PanelLevel"), c.panelsBack);
        EXPECT_EQ(shown("PanelScore"), c.panelsBack);
    }
}

TEST_F(LevelScreen, TheSummaryWaitsUntilTheLastGlassIsFilled) {
    ui->Condition(false);
    // The order is still at the machines, so the level end is only remembered; a full second
    // passes without stopTime.
    ui->LevelFinished(true);  // reported while the third order is still at the machines
    headless.advance(1.0f);
    EXPECT_EQ(count("stopTime"), 0);

    GlassController::finishSmoothies.raise();
    headless.advance(0.1f);
    EXPECT_EQ(count("stopTime"), 1);
    // Brings the time since the last glass to 2.1 seconds, still too early for the panel. The 0.3
    // below makes it 2.4, so the delay has to end between the two.
    headless.advance(2.0f);
    EXPECT_EQ(count("activeFinalPanel"), 0);
    EXPECT_FALSE(shown("Summary"));
    headless.advance(0.3f);
    EXPECT_EQ(count("stopTime"), 1);
    EXPECT_EQ(count("activeFinalPanel"), 1);
    EXPECT_TRUE(shown("Summary"));
    EXPECT_TRUE(shown("Next"));
    EXPECT_FALSE(shown("PanelLevel"));
}

TEST_F(LevelScreen, TheNextLevelButtonActsOnceAfterTheCountHasFinished) {
    ui->LevelFinished(true);
    // Longer than the summary's delay, which is over by 2.4 seconds in the test above.
    headless.advance(2.5f);
    ASSERT_TRUE(shown("Summary"));

    ui->ChangeLevel();  // still counting
    EXPECT_EQ(count("desactiveFinalPanel"), 0);
    EXPECT_TRUE(shown("Summary"));

    // This event sets the changeLevel flag that ChangeLevel waits for. The first call uses it up,
    // so the second finds it false and raises nothing.
    FinalPanel::changeLevel.raise();
    ui->ChangeLevel();
    ui->ChangeLevel();
    EXPECT_EQ(count("desactiveFinalPanel"), 1);
    EXPECT_FALSE(ui->changeLevel);
    EXPECT_FALSE(shown("Summary"));
    EXPECT_FALSE(shown("Next"));
    EXPECT_TRUE(shown("Bar"));
    EXPECT_FALSE(overlay->enabled());
}

TEST_F(LevelScreen, ARunOutClockClearsTheScreenAndARestartForgetsTheLevelEnd) {
    TimeController::timeStart.raise();
    // Switched on by hand, to show that the time-out hides a face as well as the panels.
    ui->faces[0]->setActive(true);
    Timer::timeOut.raise();
    EXPECT_FALSE(shown("Happy"));
    EXPECT_FALSE(shown("PanelLevel"));
    EXPECT_FALSE(shown("PanelScore"));

    ui->LevelFinished(true);
    // Cancels the level end reported just above. Three seconds would have been enough for stopTime
    // and the summary to follow.
    PauseMenu::finishTheTime.raise();
    headless.advance(3.0f);
    EXPECT_EQ(count("stopTime"), 0);
    EXPECT_EQ(count("activeFinalPanel"), 0);
}

}  // namespace
