/*
 * Drives the game controller through the signals that the screens, clock and order check raise,
 * then reads the resulting counters, texts and catalogue. The fixture builds a host without a
 * display, puts the controller and its three screens in it, and runs one frame so that start-up
 * defaults are in place. A test must call start() before it raises other signals, because that
 * binds the screens to the controller. The order, the amounts set and the catalogue are static
 * state shared by all tests, so each test fills in what it needs before raising a check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "game/core/CheckOrder.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/FinalPanel.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "game/support/FakePage.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemSaveCache;
using Set = std::vector<LevelManager::Fraction>;

// The screens' properties are write-only; these let the test read what the controller wrote.
struct SeenUI : UIcontroller {
    void onStart() override {}  // the test raises the level scene's start itself
    bool condition() const { return condition_; }
    bool levelFinished() const { return levelFinished_; }
    int level() const { return level_; }
    int score() const { return score_; }
};
struct SeenPause : PauseMenu {
    int currentLevel() const { return currentLevel_; }
    int highScore() const { return highScore_; }
};
struct SeenFinal : FinalPanel {
    int score() const { return auxScore_; }
    int previousScore() const { return auxPreviousScore_; }
    int stars() const { return auxStarsByLevel_; }
    int correct() const { return auxCorrectOrder_; }
    int wrongOrders() const { return auxWrongOrder_; }
};

// The check under test compares floats exactly, so amounts are made by a single division. That
// division rounds the true quotient, so equal fractions give the same bits: 8/24 and 1/3 are one
// float.
float value(const LevelManager::Fraction& f) { return static_cast<float>(f.num) / static_cast<float>(f.den); }

class GameManagerTest : public testsupport::GameTest {
protected:
    // Members are initialised in the order they are declared: the host reference needs headless,
    // and the elements below need the host. The fixed seed makes the host's random draws
    // repeatable.
    host::headless::HeadlessHost headless{host::HostOptions{.seed = 7u, .echoLog = false}};
    host::Host& host = headless.host();
    host::Element& root = host.createElement("GameManager");
    GameManager& gm = root.add<GameManager>();
    ReadLanguage& language = root.add<ReadLanguage>();
    SeenUI& ui = host.createElement("UIController").add<SeenUI>();
    SeenPause& pause = host.createElement("PauseMenu").add<SeenPause>();
    SeenFinal& final = host.createElement("FinalPanelCanvas").add<SeenFinal>();
    int wrongRaised = 0;
    int restarts = 0;
    // Its value is never read; its address is the key under which the fixture joins signals and
    // later leaves them.
    int owner = 0;

    void SetUp() override {
        ZemApp::gameInfoStrings.emplace();  // a session is running
        ZemSaveCache::_gameSaveData.reset();
        ReadLanguage::currentLanguage = ReadLanguage::Languages::Spanish;
        // Bonus points by number of stars: a level finished with two stars adds starRating[2],
        // which is 10.
        gm.starRating = {0, 5, 10, 20};
        GameManager::WrongOrder.join(&owner, [this] { ++wrongRaised; });
        GameManager::OnRestartLevel.join(&owner, [this] { ++restarts; });
        headless.frame();  // first-frame defaults
    }
    void TearDown() override {
        // The signals are static and outlive the fixture, while the joined lambdas hold its this
        // pointer. Leaving here keeps a later test from calling into a destroyed object.
        GameManager::WrongOrder.leaveAll(&owner);
        GameManager::OnRestartLevel.leaveAll(&owner);
        ZemApp::gameInfoStrings.reset();
        ZemSaveCache::_gameSaveData.reset();
    }

    // The level scene's first frame binds its screens to the controller.
    void start() { UIcontroller::gameStart.raise(); }

    // Serves the set at `at` of the catalogue, exactly or with one amount changed.
    void serve(int at, bool right) {
        // The reference points into the catalogue. A right order erases its set during the raise
        // below, so the set must not be used after that. at() throws on a bad index instead of
        // reading past the end.
        const Set& set = LevelManager::selectedFractionsList.at(static_cast<std::size_t>(at));
        GameManager::index = at;
        GameManager::order.clear();
        for (std::size_t i = 0; i < set.size(); ++i) {
            GameManager::order.push_back(value(set[i]));
            // Slots past the size of the set keep their former amounts, and the set may hold at
            // most four fractions, the size of values.
            GameManager::values[i] = value(set[i]);
        }
        // Changes the amount set but not the order: with 1/3 ordered first, the first machine
        // gives 1/2 and the check fails.
        if (!right) GameManager::values[0] += 1.0f / 6.0f;
        CheckOrder::checkCustomerOrder.raise();
    }
};

TEST_F(GameManagerTest, TheOrderCheckIsExactOverTheMachinesOfTheLevel) {
    start();
    const float third = 1.0f / 3.0f;
    struct Case {
        const char* what;
        int machines;
        std::vector<float> order;
        std::vector<float> values;
        bool wrong;
    };
    // Equal fractions must match in any notation, while the smallest possible float difference
    // must not: nextafter gives the float just below 1/3, about 0.00000003 less, which a
    // comparison with a tolerance would let through. In the last case the amounts add up to 1, yet
    // the order is wrong because it has two values for three machines.
    const std::vector<Case> cases{
        {"2/6 ordered, 1/3 set", 3, {2.0f / 6.0f, 0.5f, third}, {third, 0.5f, 1.0f / 3.0f}, false},
        {"4/8 ordered, 1/2 set", 4, {4.0f / 8.0f, 0.25f, 0.125f, 0.125f}, {0.5f, 2.0f / 8.0f, 0.125f, 0.125f}, false},
        {"one ulp under", 3, {third, third, third}, {third, std::nextafter(third, 0.0f), third}, true},
        {"last machine differs", 4, {0.25f, 0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f, 0.375f}, true},
        {"amount beyond the level's machines is ignored", 3, {0.5f, 0.25f, 0.25f}, {0.5f, 0.25f, 0.25f, 0.75f}, false},
        {"an ordered value is missing", 3, {0.5f, 0.5f}, {0.5f, 0.5f, 0.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelManager::n_machines = c.machines;
        // Refilled for every case because a right order removes a set. Two sets make the removal
        // visible as 2 becoming 1. Their fractions differ from the case's order, which shows that
        // the check goes by order and values, not by the catalogue.
        LevelManager::selectedFractionsList = {{{1, 2}}, {{1, 4}}};
        GameManager::index = 0;
        GameManager::order = c.order;
        // Clears what the previous case left, such as the 0.375 in the fourth slot after the case
        // where the last machine differs.
        GameManager::values.fill(0.0f);
        for (std::size_t i = 0; i < c.values.size(); ++i) GameManager::values[i] = c.values[i];
        // The counters run on through all cases, so each case compares differences rather than
        // totals.
        const int wrongBefore = wrongRaised;
        const int starsBefore = gm.starsByLevel;
        const int wrongOrdersBefore = gm.wrongOrderBySession;

        CheckOrder::checkCustomerOrder.raise();

        EXPECT_EQ(ui.condition(), c.wrong);
        EXPECT_EQ(wrongRaised - wrongBefore, c.wrong ? 1 : 0);
        EXPECT_EQ(gm.wrongOrderBySession - wrongOrdersBefore, c.wrong ? 1 : 0);
        // A star can be lost only while one is left. The three wrong cases take the count from 3
        // to 0.
        EXPECT_EQ(starsBefore - gm.starsByLevel, c.wrong && starsBefore > 0 ? 1 : 0);
        // Only a right order takes its set out of the catalogue.
        EXPECT_EQ(LevelManager::selectedFractionsList.size(), c.wrong ? 2u : 1u);
        EXPECT_FALSE(gm.wrong);
        // Ends the run of right orders, so that neighbouring right cases can't add up to three and
        // finish the level.
        gm.numClientes = 0;
    }
}

TEST_F(GameManagerTest, ThreeRightInARowEndTheLevelAfterAWrongOneResetTheRun) {
    start();
    LevelManager::n_machines = 3;
    std::vector<Set> sets;
    // The parts add up to 24/24 for every i, and the first fraction differs from set to set, so
    // the sets left at the end show exactly which ones were taken.
    for (int i = 1; i <= 8; ++i) sets.push_back({{i, 24}, {1, 3}, {16 - i, 24}});
    LevelManager::selectedFractionsList = sets;

    // The run goes 1, 2, back to 0 on the wrong order, then 1, 2, 3. Without the reset the level
    // would already end at the fourth order.
    const std::vector<bool> sequence{true, true, false, true, true, true};
    for (std::size_t n = 0; n < sequence.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(ui.levelFinished());
        // Index 0 is enough: a right order removes the front set and the next one moves up, while
        // a wrong order leaves it there. The third set is therefore served twice, first wrong and
        // then right.
        serve(0, sequence[n]);
    }

    EXPECT_TRUE(ui.levelFinished());
    // Five right orders at 10 points would give 50; the wrong one wiped the first 20.
    EXPECT_EQ(gm.scoreByLevel, 30);
    EXPECT_EQ(gm.starsByLevel, 2);
    EXPECT_EQ(wrongRaised, 1);
    EXPECT_EQ(gm.correctOrderByLevel, 5);
    EXPECT_EQ(gm.wrongOrderByLevel, 1);
    // The five right orders took the first five sets, in order.
    EXPECT_EQ(LevelManager::selectedFractionsList, std::vector<Set>(sets.begin() + 5, sets.end()));
    // 30 points of the run plus the bonus for two stars.
    EXPECT_EQ(gm.score, 40);
    EXPECT_EQ(final.score(), 40);
    // The panel receives the score from before this level. The controller moves its own
    // previousScore up to 40 only after handing that over.
    EXPECT_EQ(final.previousScore(), 0);
    EXPECT_EQ(final.stars(), 2);
    EXPECT_EQ(final.correct(), 5);
    EXPECT_EQ(final.wrongOrders(), 1);
    EXPECT_EQ(gm.previousScore, 40);
}

TEST_F(GameManagerTest, ALateOrderCostsAStarWithoutWrongOrderAndStarsStopAtZero) {
    start();
    LevelManager::n_machines = 3;
    LevelManager::selectedFractionsList = {{{1, 3}, {1, 3}, {1, 3}}, {{1, 2}, {1, 4}, {1, 4}}};
    // Gives the run one customer and some points first, so that the zeros checked below prove a
    // reset.
    serve(0, true);
    GameManager::quantities = {1, 1, 1};
    GameManager::order = {0.5f, 0.25f, 0.25f};
    GameManager::values = {0.5f, 0.25f, 0.0f, 0.0f};

    Timer::timeOut.raise();

    // Running out of time counts as a wrong order in the counters and costs a star, but WrongOrder
    // is not raised.
    EXPECT_EQ(wrongRaised, 0);
    EXPECT_EQ(gm.starsByLevel, 2);
    EXPECT_EQ(gm.numClientes, 0);
    EXPECT_EQ(gm.scoreByLevel, 0);
    EXPECT_EQ(gm.wrongOrderByLevel, 1);
    EXPECT_TRUE(GameManager::quantities.empty());
    EXPECT_TRUE(GameManager::order.empty());
    EXPECT_EQ(GameManager::values, (std::array<float, 4>{}));

    // Stars go from 2 to 1 to 0 and stay there for the last two, while the session count keeps
    // rising: 1 + 4 = 5.
    for (int i = 0; i < 4; ++i) Timer::timeOut.raise();
    EXPECT_EQ(gm.starsByLevel, 0);
    EXPECT_EQ(gm.wrongOrderBySession, 5);
}

TEST_F(GameManagerTest, TheSaveTextsAreCompactJsonFieldForField) {
    gametest::FakePage page;
    start();
    gm.level = 3;
    gm.totalTime = 125;
    gm.correctOrderByLevel = 3;
    gm.correctOrderBySession = 9;
    gm.wrongOrderByLevel = 1;
    gm.wrongOrderBySession = 2;
    gm.starsByLevel = 2;
    gm.score = 60;
    gm.timePerLevel = 47;
    // Lower than the score of 60, so both texts must carry the new best of 60 instead of 50.
    gm.bestScore = 50;

    UIcontroller::activeFinalPanel.raise();

    ASSERT_TRUE(ZemApp::gameInfoStrings);
    ASSERT_EQ(ZemApp::gameInfoStrings->size(), 1u);
    // The whole text is compared, so field order and spacing count too. Its first element is an
    // empty object here, where the page's text below carries the progress.
    EXPECT_EQ(ZemApp::gameInfoStrings->front(),
              R"([{}, {"NivelMaximoSesion":3,"TiempoJuegoEfectivo":125,"OrdenesCorrectasNivel":3,)"
              R"("OrdenesCorrectasSesion":9,"OrdenesIncorrectasNivel":1,"OrdenesIncorrectasSesion":2,)"
              R"("EstrellasNivel":2,"Score":60,"TiempoInvertidoNivel":47,"HighScore":60,"BackToMenu":false}])");
    ASSERT_TRUE(ZemSaveCache::gameSaveData());
    EXPECT_EQ(ZemSaveCache::gameSaveData()->game_data, R"({"BestScore":60,"SelectedLanguage":"Spanish"})");
    // The hosting page gets the progress and the level's figures in one text.
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0].function, "setGameInfo");
    ASSERT_EQ(page.calls[0].arguments.size(), 3u);
    EXPECT_EQ(std::get<std::string>(page.calls[0].arguments[0]),
              R"([{"BestScore":60,"SelectedLanguage":"Spanish"}, {"NivelMaximoSesion":3,"TiempoJuegoEfectivo":125,)"
              R"("OrdenesCorrectasNivel":3,"OrdenesCorrectasSesion":9,"OrdenesIncorrectasNivel":1,)"
              R"("OrdenesIncorrectasSesion":2,"EstrellasNivel":2,"Score":60,"TiempoInvertidoNivel":47,)"
              R"("HighScore":60,"BackToMenu":false}])");
    EXPECT_EQ(std::get<int>(page.calls[0].arguments[1]), 0);
    EXPECT_EQ(std::get<std::string>(page.calls[0].arguments[2]), "jsonInfo");

    // The save text goes in as raw JSON, not as a quoted string. The score comes before the level
    // in the arguments, but the level is written first.
    EXPECT_EQ(GameManager::GetStandardJson(R"({"a":1})", "French", 40, 2, 90),
              R"({"level":2, "max_level":false, "total_levels":false, "score":40,"play_time":90,)"
              R"("language":"French","save_data":{"a":1}})");
}

TEST_F(GameManagerTest, ADisabledControllerSendsNothing) {
    gametest::FakePage page;
    start();
    gm.score = 10;
    gm.setEnabled(false);
    // Called directly instead of through a signal, so the silence has to come from SaveData
    // itself.
    gm.SaveData(1, 2, 3, 4, 5, 6, 3, 10, 2, 10, false);
    EXPECT_TRUE(ZemApp::gameInfoStrings->empty());
    EXPECT_FALSE(ZemSaveCache::gameSaveData());
    EXPECT_TRUE(page.calls.empty());
}

TEST_F(GameManagerTest, TheNextLevelIsSetUpAndTheLevelCountersStartOver) {
    start();
    gm.level = 2;
    gm.score = 70;
    gm.bestScore = 90;
    // The level counters get values other than their defaults, otherwise the reset checked at the
    // end would pass unnoticed.
    gm.starsByLevel = 1;
    gm.correctOrderByLevel = 3;
    gm.timePerLevel = 30;

    UIcontroller::activeFinalPanel.raise();

    EXPECT_EQ(gm.level, 3);
    // level counts from 1 and currentLevel from 0, so level 3 is catalogue index 2.
    EXPECT_EQ(LevelManager::currentLevel, 2);
    EXPECT_EQ(restarts, 1);
    // A score of 70 does not beat 90, so the best score stays.
    EXPECT_EQ(gm.bestScore, 90);
    EXPECT_EQ(ui.level(), 3);
    EXPECT_EQ(ui.score(), 70);
    EXPECT_EQ(pause.currentLevel(), 3);
    EXPECT_EQ(pause.highScore(), 90);
    EXPECT_EQ(gm.starsByLevel, 3);
    EXPECT_EQ(gm.correctOrderByLevel, 0);
    EXPECT_EQ(gm.timePerLevel, 0);
}

TEST_F(GameManagerTest, LeavingForTheMenuKeepsTheLevelAndSendsBackToMenu) {
    start();
    gm.level = 4;
    LevelManager::n_machines = 3;
    LevelManager::selectedFractionsList = {{{1, 3}, {1, 3}, {1, 3}}, {{1, 2}, {1, 4}, {1, 4}}};
    // The wrong order comes first because it would wipe the run. After the right one the run
    // stands at one, so its zero below is a real reset.
    serve(0, false);
    serve(0, true);

    PauseMenu::exitGame.raise();
    EXPECT_TRUE(ZemApp::gameInfoStrings->empty());  // nothing goes before the clock stops
    // The controller waits for the stopped clock because the text includes the time spent in the
    // level. This signal brings the 42 seconds and sets off the sending.
    TimeController::seconds.raise(42);

    ASSERT_EQ(ZemApp::gameInfoStrings->size(), 1u);
    const std::string& info = ZemApp::gameInfoStrings->front();
    EXPECT_NE(info.find(R"("NivelMaximoSesion":4,)"), std::string::npos) << info;
    EXPECT_NE(info.find(R"("TiempoInvertidoNivel":42,)"), std::string::npos) << info;
    EXPECT_NE(info.find(R"("BackToMenu":true})"), std::string::npos) << info;
    EXPECT_EQ(gm.level, 4);
    // Unlike a finished level, leaving keeps the stars and the right and wrong counts; only the
    // run and its points are cleared.
    EXPECT_EQ(gm.starsByLevel, 2);
    EXPECT_EQ(gm.correctOrderByLevel, 1);
    EXPECT_EQ(gm.wrongOrderByLevel, 1);
    EXPECT_EQ(gm.numClientes, 0);
    EXPECT_EQ(gm.scoreByLevel, 0);
    // Were the flag left set, the next clock signal would send the text a second time.
    EXPECT_FALSE(gm.backToMenu);
    EXPECT_EQ(restarts, 0);

    // The next attempt's clock sends nothing more.
    TimeController::seconds.raise(5);
    EXPECT_EQ(ZemApp::gameInfoStrings->size(), 1u);
    // Both clock readings are added up, 42 + 5, although only the first one was sent.
    EXPECT_EQ(gm.totalTime, 47);
}

TEST_F(GameManagerTest, WithOneVariableGoalEveryLevelFromTheSixthUsesItWithThirtySecondsLess) {
    // Must be registered before gameStart, which makes the controller create its catalogue from
    // this template.
    host.registerTemplate("Prefabs/LevelManager", [](host::Element& e) {
        e.setTag("LevelManager");
        auto& catalogue = e.add<LevelManager>();
        const LevelManager::Level thirds{3, {{1, 3}}, {1, 1}, 90, LevelManager::DifficultyLevel::Easy};
        catalogue.level.assign(6, thirds);
        // With a single goal the shuffled list can only be {0}, so the result doesn't depend on
        // the random draws.
        catalogue.variableGoal = {{1, 1}};
    });
    UIcontroller::gameStart.raise();
    headless.frame();
    ASSERT_NE(gm.levelManagerScript, nullptr);
    EXPECT_EQ(gm.totalOfVariableGoals, 1);
    EXPECT_EQ(gm.randomNumbers, std::vector<int>{0});

    // The first final panel moves this to 6, the first level that uses a variable goal.
    gm.level = 5;
    for (int expectedTime : {240, 210, 180, 150}) {
        SCOPED_TRACE(expectedTime);
        const int restartsBefore = restarts;
        UIcontroller::activeFinalPanel.raise();
        EXPECT_EQ(restarts - restartsBefore, 1);
        // level goes on from 6 to 9, but the catalogue index stays at 5, the last of the six
        // entries.
        EXPECT_EQ(LevelManager::currentLevel, 5);
        EXPECT_EQ(LevelManager::_timeOrder, expectedTime);
        EXPECT_FALSE(LevelManager::selectedFractionsList.empty());
        // The cycle is refilled at once, for the next level.
        EXPECT_EQ(gm.randomNumbers, std::vector<int>{0});
        // The time for the following level is reduced in advance: while this order runs with 240,
        // the controller already holds 210.
        EXPECT_EQ(gm._timePerLevel, expectedTime - 30);
    }
    EXPECT_EQ(gm.level, 9);
}

}  // namespace
