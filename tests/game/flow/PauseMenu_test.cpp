#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "game/flow/LevelScreensFixture.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Image.hpp"
#include "scenes/parts/AudioButtons.hpp"
#include "scenes/parts/AudioElement.hpp"

namespace {

using host::Element;

constexpr double kFrame = host::headless::HeadlessHost::kFrameTime;
// The half frame keeps the limit between two whole frame counts, so rounding does not decide a
// comparison.
constexpr double kSlack = 2.5 * kFrame;  // a wait ends on the first frame at or after its time

class PauseMenuTest : public LevelScreensFixture {
protected:
    int owner = 0;
    int restarts = 0;
    int exits = 0;
    std::vector<SoundtrackManager::tracksAvailable> themes;

    void SetUp() override {
        // Runs first because it builds the screens and resets the recommendation flags that the
        // tests rely on.
        LevelScreensFixture::SetUp();
        PauseMenu::finishTheTime.join(&owner, [this] { ++restarts; });
        PauseMenu::exitGame.join(&owner, [this] { ++exits; });
        PauseMenu::OnSoundtrackChange.join(&owner, [this](auto theme) { themes.push_back(theme); });
    }
    void TearDown() override {
        // These events are static and their handlers capture this fixture, so they must be left
        // before it is destroyed.
        PauseMenu::finishTheTime.leaveAll(&owner);
        PauseMenu::exitGame.leaveAll(&owner);
        PauseMenu::OnSoundtrackChange.leaveAll(&owner);
    }

    // A view of play made at the top of the scene after the screens, as the game's templates are.
    Element& view(const char* name, const char* tag) {
        Element& e = host.createElement(name);
        e.setTag(tag);
        ScreenParts::fillCanvas(e);
        e.add<host::Image>();  // full-canvas and taking presses, like the sliders' backdrop
        return e;
    }

    // The scaled time at which the condition first holds, frame by frame.
    double when(const std::function<bool()>& condition, float maxSeconds = 12) {
        // On a timeout the expectation fails but the current time is still returned, so the
        // caller's own comparison runs as well.
        EXPECT_TRUE(headless.advanceUntil(condition, maxSeconds));
        return host.time().time();
    }

    // Leaves the level one frame into its first attempt, so the next countdown is attempt 2. The
    // best score of 120 is what the pause screen is later expected to show. A failed ASSERT in
    // here ends this helper, not the test that called it.
    void playing(int level = 1) {
        startLevel(level, 120);
        ASSERT_TRUE(countdownEnds(1));
        headless.frame();
    }
};

// ---- countdown ---------------------------------------------------------------------------------

TEST_F(PauseMenuTest, CountdownShowsTheLevelThenCountsThreeTwoOneAndStartsTheAttempt) {
    startLevel(4);
    struct Moment {
        std::string caption, value;
        double at;
    };
    // Holds one entry per change of the two texts, with the time of the first frame that showed
    // it.
    std::vector<Moment> seen;
    // The limit of 10 seconds ends the loop if the clocks are never made.
    while (clocksMade.empty() && host.time().time() < 10) {
        headless.frame();
        // The button must appear on the very frame the clocks are made, neither earlier nor later.
        EXPECT_EQ(shown("pauseButton"), !clocksMade.empty());
        if (clocksMade.empty()) {
            EXPECT_TRUE(shown("CountdownScreen"));
        }
        Moment now{text("text1"), text("text2"), host.time().time()};
        if (seen.empty() || seen.back().caption != now.caption || seen.back().value != now.value) seen.push_back(now);
    }
    // The level stays for 2 s and each number for 1 s, so the clocks are due at 2 + 3 = 5 s. The
    // last entry is the text going back to the level on that same frame; it is still recorded
    // because the loop checks its condition after the body.
    const std::vector<Moment> expected{{"Level", "4", 0.0},
                                       {"Starts in", "3", 2.0},
                                       {"Starts in", "2", 3.0},
                                       {"Starts in", "1", 4.0},
                                       {"Level", "4", 5.0}};
    // Stops the test here on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].caption, expected[i].caption) << i;
        EXPECT_EQ(seen[i].value, expected[i].value) << i;
        EXPECT_NEAR(seen[i].at, expected[i].at, kSlack) << i;
    }
    ASSERT_EQ(clocksMade.size(), 1u);
    EXPECT_NEAR(clocksMade[0], 5.0, kSlack);
    EXPECT_FALSE(shown("CountdownScreen"));
    headless.advance(3);
    EXPECT_EQ(clocksMade.size(), 1u) << "one attempt per countdown";
}

// The expected result is written out rather than computed: shows is true where the level is a
// multiple of six and the companion has something ready.
struct RecommendationCase {
    int level;
    bool ready;
    bool shows;
};

// GoogleTest finds this by the argument's type and uses it to name the case in a failure message.
void PrintTo(const RecommendationCase& c, std::ostream* os) {
    *os << "level " << c.level << (c.ready ? ", ready" : ", none ready");
}

class RecommendationsFirst : public PauseMenuTest, public testing::WithParamInterface<RecommendationCase> {};

TEST_P(RecommendationsFirst, EverySixthLevelShowsThemBeforeTheCountdownWhenThereAreAny) {
    const RecommendationCase c = GetParam();
    recommendationsReady = c.ready;
    startLevel(c.level);

    // Just past the half second after which the panel is due.
    headless.advance(0.6f);
    EXPECT_EQ(recommendationsShown, c.shows ? 1 : 0);
    EXPECT_EQ(shown("CountdownScreen"), !c.shows);
    // The 2 s of the level caption split into 0.5 s before the panel's turn and 1.5 s after it.
    // Without a panel "3" comes at 0.5 + 1.5 = 2 s; with one, the same 1.5 s run from the
    // countdown's return, so one check below serves both.
    double countdownBack = 0.5;
    if (c.shows) {
        headless.advance(3);
        EXPECT_EQ(text("text2"), std::to_string(c.level)) << "the count waits for the panel";
        EXPECT_FALSE(shown("CountdownScreen"));
        // This is how the panel closes here: the menu asks through the third recommendations
        // function, which returns this flag.
        recommendationsUp = false;
        const double closed = host.time().time();
        countdownBack = when([&] { return shown("CountdownScreen"); });
        EXPECT_LE(countdownBack - closed, 0.1 + kSlack) << "looked at every 0.1 s";
    }
    const double three = when([&] { return text("text2") == "3"; });
    EXPECT_NEAR(three - countdownBack, 1.5, kSlack);
    ASSERT_TRUE(countdownEnds(1));
    // Still the same count after the countdown, so the panel did not open a second time.
    EXPECT_EQ(recommendationsShown, c.shows ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, RecommendationsFirst,
                         testing::Values(RecommendationCase{6, true, true}, RecommendationCase{12, true, true},
                                         RecommendationCase{5, true, false}, RecommendationCase{7, true, false},
                                         RecommendationCase{6, false, false}),
                         [](const testing::TestParamInfo<RecommendationCase>& param) {
                             // Gives names such as "Level6Ready". Level 6 occurs twice, and test
                             // names must be unique, hence the second part.
                             return "Level" + std::to_string(param.param.level) +
                                    (param.param.ready ? "Ready" : "NoneReady");
                         });

TEST_F(PauseMenuTest, WithoutAnyRecommendationsFromTheCompanionTheSixthLevelCountsDownAsUsual) {
    PauseMenu::recommendations = PauseMenu::CompanionRecommendations();
    startLevel(6);
    ASSERT_TRUE(countdownEnds(1));
    EXPECT_NEAR(clocksMade[0], 5.0, kSlack);
}

TEST_F(PauseMenuTest, AfterEverySummaryTheCountdownRunsAgain) {
    playing(2);
    UIcontroller::desactiveFinalPanel.raise();
    headless.frame();
    EXPECT_TRUE(shown("CountdownScreen"));
    EXPECT_FALSE(shown("pauseButton"));
    // Taken one frame after the summary closed, which the slack covers.
    const double from = host.time().time();
    ASSERT_TRUE(countdownEnds(2));
    EXPECT_NEAR(clocksMade[1] - from, 5.0, kSlack);
}

// ---- pause and resume --------------------------------------------------------------------------

class PauseRestores;

// PauseRestores is only declared above, because that class in turn needs this struct as its
// parameter type. atMachines is the value expected of the menu's dispatcher flag during the pause;
// onSummary says whether the backdrop and the stars were up before it.
struct PausedView {
    const char* what;
    // Builds the view the player is on; returns the elements the pause must hide.
    std::function<std::vector<Element*>(PauseRestores&)> open;
    bool atMachines;
    bool onSummary;
};

void PrintTo(const PausedView& v, std::ostream* os) { *os << v.what; }

// The helpers are public because the lambdas in the case list call them from outside the class.
class PauseRestores : public PauseMenuTest, public testing::WithParamInterface<PausedView> {
public:
    // Opens the protected view() to those lambdas.
    Element* makeView(const char* name, const char* tag) { return &view(name, tag); }
    // Unlike view(), sets no tag and adds no image, so the name is all that identifies a bar
    // panel.
    Element* bar(const char* name) {
        Element& e = host.createElement(name);
        ScreenParts::fillCanvas(e);
        return &e;
    }
    // Puts up the backdrop and the next-level button, raises the event, and waits until the pause
    // button is back, as there is nothing to press before that.
    Element* openSummary() {
        summary.view->setActive(true);
        summary.nextLevelButton->setActive(true);
        UIcontroller::activeFinalPanel.raise();
        EXPECT_TRUE(headless.advanceUntil([&] { return shown("pauseButton"); }, 6));
        return &named("SummaryPanel");
    }
    std::vector<Element*> stars() const {
        return {panel->starsPrefab[0], panel->starsPrefab[1], panel->starsPrefab[2]};
    }
};

TEST_P(PauseRestores, PauseFreezesTimeAndResumeRestoresExactlyTheViewItHid) {
    const PausedView& v = GetParam();
    playing();
    const std::vector<Element*> hidden = v.open(*this);
    headless.frame();
    // Differs by case, so it is noted before the pause and compared after the resume.
    const bool nextShown = summary.nextLevelButton->activeSelf();

    ASSERT_TRUE(headless.click("pauseButton"));
    EXPECT_EQ(host.time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("PauseScreen"));
    // The pause screen uses the summary's backdrop, so it is up in every case here, even when no
    // summary was open.
    EXPECT_TRUE(summary.view->activeSelf());
    EXPECT_FALSE(shown("pauseButton"));
    EXPECT_FALSE(summary.nextLevelButton->activeSelf());
    EXPECT_EQ(text("txtPause"), "Pause");
    EXPECT_EQ(text("txtBestScore"), "Best score");
    EXPECT_EQ(text("bestScore"), "120");
    // At the machines the list of hidden elements is empty, and this flag is what shows that the
    // pause noticed them.
    EXPECT_EQ(menu->dispatcher, v.atMachines);
    for (Element* e : hidden) EXPECT_FALSE(e->activeSelf()) << e->name();
    if (v.onSummary) {
        // The stars are hidden through their renderers, so it is the renderer that is checked and
        // not the element's active state.
        for (Element* star : stars()) EXPECT_FALSE(star->get<host::SpriteRenderer>()->enabled());
    }
    const double frozenAt = host.time().time();
    // Frames keep running, but at scale 0 they add nothing to the scaled time, so the comparison
    // can be exact.
    headless.advance(2);
    EXPECT_EQ(host.time().time(), frozenAt);

    ASSERT_TRUE(headless.click("ResumeButton"));
    EXPECT_EQ(host.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown("PauseScreen"));
    // The backdrop must go with the pause screen unless the summary was using it already.
    EXPECT_EQ(summary.view->activeSelf(), v.onSummary) << "the summary keeps its backdrop";
    EXPECT_TRUE(shown("pauseButton"));
    EXPECT_EQ(summary.nextLevelButton->activeSelf(), nextShown);
    EXPECT_FALSE(menu->dispatcher);
    for (Element* e : hidden) EXPECT_TRUE(e->activeSelf()) << e->name();
    if (v.onSummary) {
        for (Element* star : stars()) EXPECT_TRUE(star->get<host::SpriteRenderer>()->enabled());
    }
}

using Hidden = std::vector<Element*>;

INSTANTIATE_TEST_SUITE_P(
    Views, PauseRestores,
    testing::Values(
        PausedView{"Sliders", [](PauseRestores& screen) { return Hidden{screen.makeView("Sliders", "Sliders")}; },
                   false, false},
        PausedView{"Cloud", [](PauseRestores& screen) { return Hidden{screen.makeView("Cloud", "Cloud")}; }, false,
                   false},
        PausedView{"Machines",
                   [](PauseRestores& screen) {
                       // The tag differs from the name here, and no element is returned because
                       // this case is judged by the dispatcher flag.
                       screen.makeView("Machines", "Dispatchers");
                       return Hidden{};
                   },
                   true, false},
        PausedView{"Bar",
                   [](PauseRestores& screen) {
                       return Hidden{screen.bar("PanelLevel"), screen.bar("PanelScore")};
                   },
                   false, false},
        PausedView{"Summary", [](PauseRestores& screen) { return Hidden{screen.openSummary()}; }, false, true}),
    [](const testing::TestParamInfo<PausedView>& param) { return std::string(param.param.what); });

// A child who wants quiet need not leave the level for it.
TEST_F(PauseMenuTest, ThePauseScreenSwitchesTheMusicAndTheEffects) {
    // Added here because the level fixture builds no audio element.
    AudioElement::Build(host);
    playing();
    ASSERT_TRUE(headless.click("pauseButton"));
    ASSERT_TRUE(headless.click(AudioButtons::kMusicSwitchName));
    ASSERT_TRUE(headless.click(AudioButtons::kEffectsSwitchName));
    EXPECT_TRUE(SoundtrackManager::onPause);
    EXPECT_TRUE(FxManager::muted);
    // The switches were pressed while time stood still, and the screen must still close normally
    // afterwards.
    ASSERT_TRUE(headless.click("ResumeButton"));
    EXPECT_FALSE(shown("PauseScreen"));
}

TEST_F(PauseMenuTest, AViewGoneDuringThePauseIsNotBroughtBack) {
    playing();
    Element& sliders = view("Sliders", "Sliders");
    headless.frame();
    ASSERT_TRUE(headless.click("pauseButton"));
    // Taken before the destruction, since the reference must not be used once the element is gone.
    const std::uint64_t id = sliders.id();
    sliders.destroy();
    headless.frame();
    ASSERT_FALSE(host.isAlive(id));
    ASSERT_TRUE(headless.click("ResumeButton"));
    // The resume neither revives the view nor makes a new one in its place.
    EXPECT_EQ(host.findByTag("Sliders"), nullptr);
    EXPECT_TRUE(shown("pauseButton"));
    EXPECT_EQ(host.time().timeScale(), 1.0f);
}

TEST_F(PauseMenuTest, APauseOnTheSummaryIsForgottenByTheNextPauseInTheBar) {
    playing();
    Element* level = &host.createElement("PanelLevel");
    Element* score = &host.createElement("PanelScore");
    // The bar's panels are off while the summary is up, so the first pause has nothing of the bar
    // to restore.
    level->setActive(false);
    score->setActive(false);
    summary.view->setActive(true);
    summary.nextLevelButton->setActive(true);
    UIcontroller::activeFinalPanel.raise();
    ASSERT_TRUE(headless.advanceUntil([&] { return shown("pauseButton"); }, 6));
    ASSERT_TRUE(headless.click("pauseButton"));
    ASSERT_TRUE(headless.click("ResumeButton"));
    ASSERT_TRUE(shown("SummaryPanel"));

    // The next level: the summary closes and the bar's panels come back with the attempt.
    summary.view->setActive(false);
    summary.nextLevelButton->setActive(false);
    UIcontroller::desactiveFinalPanel.raise();
    ASSERT_TRUE(countdownEnds(2));
    level->setActive(true);
    score->setActive(true);
    headless.frame();

    ASSERT_TRUE(headless.click("pauseButton"));
    // The second pause must look at the scene afresh and find the panels that were off during the
    // first one.
    EXPECT_FALSE(level->activeSelf());
    EXPECT_FALSE(score->activeSelf());
    ASSERT_TRUE(headless.click("ResumeButton"));
    EXPECT_TRUE(level->activeSelf());
    EXPECT_TRUE(score->activeSelf());
    // Anything remembered from the first pause would show here, as the summary, its backdrop or
    // its button coming back.
    EXPECT_FALSE(shown("SummaryPanel"));
    EXPECT_FALSE(summary.view->activeSelf());
    EXPECT_FALSE(summary.nextLevelButton->activeSelf());
}

TEST_F(PauseMenuTest, TheScreensStayAboveTheViewsOfPlayButUnderTheGameOver) {
    playing();
    view("Sliders", "Sliders");
    headless.frame();
    // The view was created after the screens and so began above them; within a frame the screens
    // are the last sibling again.
    EXPECT_EQ(screens->siblingIndex(), host.sceneRoot().childCount() - 1);
    Element* gameOver = host.instantiate(SummaryTemplates::kGameOver);
    ASSERT_NE(gameOver, nullptr);
    // Long enough for the screens to move back to the top if they did not give way to the game
    // over.
    headless.advance(0.5f);
    EXPECT_EQ(gameOver->siblingIndex(), host.sceneRoot().childCount() - 1);
    // The result of the press is not checked, since it is meant to land on another screen; the
    // unchanged time scale shows that the pause was not reached.
    headless.click("pauseButton");
    EXPECT_EQ(host.time().timeScale(), 1.0f) << "the game-over screen takes the press";
}

// ---- restart -----------------------------------------------------------------------------------

// A customer's clock ran out, or the filling of a wrong order ended.
struct Failure {
    const char* what;
    // Points to a static event, so the cases can be listed before any fixture exists.
    host::Event<>* raised;
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.what; }

class RestartAfter : public PauseMenuTest, public testing::WithParamInterface<Failure> {};

TEST_P(RestartAfter, TheRestartScreenOpensAndRestartCountsDownTheSameLevelAgain) {
    playing(3);
    // Switched on beforehand so that the restart can be seen to switch it off.
    mask->get<Mask>()->MaskSwitch(true);

    GetParam().raised->raise();
    headless.frame();
    EXPECT_TRUE(shown("RestartScreen"));
    EXPECT_TRUE(summary.view->activeSelf());
    EXPECT_FALSE(shown("pauseButton"));
    EXPECT_EQ(text("txtRestart"), "Try again!");
    EXPECT_EQ(text("restart"), "A customer went away.");
    // The countdown's texts already show the level again, before the restart is pressed.
    EXPECT_EQ(text("text1"), "Level");
    EXPECT_EQ(text("text2"), "3");
    EXPECT_TRUE(headless.isTextVisible("Try again!"));

    ASSERT_TRUE(headless.click("RestartButton"));
    // Checked without a frame in between: the event is raised within the press itself.
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(shown("RestartScreen"));
    EXPECT_FALSE(summary.view->activeSelf());
    EXPECT_TRUE(shown("CountdownScreen"));
    EXPECT_FALSE(mask->get<Mask>()->MaskSwitch());
    // The mask's own state and its renderer are checked separately, as both must be off.
    EXPECT_FALSE(mask->get<host::SpriteRenderer>()->enabled());
    const double from = host.time().time();
    ASSERT_TRUE(countdownEnds(2));
    // The restart gets the full 5 s countdown, measured from the press.
    EXPECT_NEAR(clocksMade[1] - from, 5.0, kSlack);
    EXPECT_EQ(text("text2"), "3");
    EXPECT_EQ(restarts, 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, RestartAfter,
                         testing::Values(Failure{"LateOrder", &Timer::timeOut},
                                         Failure{"WrongOrder", &UIcontroller::activeBackgrounds}),
                         [](const testing::TestParamInfo<Failure>& param) { return std::string(param.param.what); });

TEST_F(PauseMenuTest, ARestartAtASixthLevelShowsTheRecommendationsAgain) {
    recommendationsReady = true;
    startLevel(6);
    headless.advance(0.6f);
    // The countdown waits for the panel, so it has to be closed before the first attempt can
    // start.
    recommendationsUp = false;
    ASSERT_TRUE(countdownEnds(1));
    Timer::timeOut.raise();
    headless.frame();
    ASSERT_TRUE(headless.click("RestartButton"));
    headless.advance(0.6f);
    // The panel opens once per countdown, not once per level.
    EXPECT_EQ(recommendationsShown, 2);
    EXPECT_TRUE(recommendationsUp);
}

// ---- to the menu -------------------------------------------------------------------------------

TEST_F(PauseMenuTest, TheMenuButtonLeavesTheLevelAfterASecondOfRunningTime) {
    playing();
    ASSERT_TRUE(headless.click("pauseButton"));
    ASSERT_TRUE(headless.click("MenuButton"));
    EXPECT_EQ(exits, 1) << "the clock hears it at once";
    // The leave waits one second of scaled time, which would never pass if the pause kept the
    // scale at 0.
    EXPECT_EQ(host.time().timeScale(), 1.0f);
    headless.advance(0.9f);
    EXPECT_TRUE(themes.empty());
    EXPECT_EQ(host.findByName(kMenuStandIn), nullptr);
    // Together with the 0.9 s above this makes 1.05 s, so the two steps enclose the one-second
    // wait.
    headless.advance(0.15f);
    EXPECT_EQ(themes, std::vector{SoundtrackManager::tracksAvailable::menuTheme});
    EXPECT_NE(host.findByName(kMenuStandIn), nullptr);
    EXPECT_EQ(host.activeSceneIndex(), PauseMenu::kMenuScene);
    // Leaving the scene does not raise the exit a second time.
    EXPECT_EQ(exits, 1);
}

}  // namespace
