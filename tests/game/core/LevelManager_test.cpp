/*
 * Pins the sets of fractions a level yields, the helpers they are built from, and how the
 * catalogue behaves as a component in a running host. The worked examples and helper tests call
 * functions directly and compare whole lists, so order is tested as well as content. The host
 * tests register a small template of six entries, instantiate it and run a frame, after which the
 * class-wide fields hold the current level's sets, goal and time. Because those fields and the
 * events are static, a test sets the level or joins an event before it creates the catalogue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/ExtensionMethods.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using F = LevelManager::Fraction;
using Set = std::vector<F>;
using D = LevelManager::DifficultyLevel;

// The time per order is fixed at 120 so that a test can tell it from a time set elsewhere; the
// host fixture uses 150 and 200 for this.
LevelManager::Level makeLevel(std::vector<F> fractions, F goal, int machines, D difficulty) {
    LevelManager::Level L;
    L.NumberOfMachines = machines;
    L.LevelFractions = std::move(fractions);
    L.goal = goal;
    L.timePerOrder = 120;
    L.Difficulty = difficulty;
    return L;
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The expected sets are in the order the builder gives them.
struct SetsCase {
    const char* name;
    LevelManager::Level level;
    std::vector<Set> expected;
};

class WorkedExamples : public testsupport::GameTest, public ::testing::WithParamInterface<SetsCase> {};

TEST_P(WorkedExamples, GiveExactlyTheListedSetsInOrder) {
    EXPECT_EQ(LevelManager::ComputeSets(GetParam().level), GetParam().expected);
}

// In thirds and sixths the values 1/3 + 1/3 + 1/3 and 1/6 + 1/6 + 2/3 reach 1. Easy wants one
// denominator throughout, which leaves all thirds, all sixths, and 1/6 1/6 4/6. Medium wants both
// denominators in the set: 1/3 or 2/6 in each of three places gives 8 sets, less the 2 of a single
// denominator, and 1/6 1/6 2/3 makes 7.
INSTANTIATE_TEST_SUITE_P(
    LevelManager, WorkedExamples,
    ::testing::Values(
        SetsCase{"ThirdsSixthsEasy",
                 makeLevel({{1, 3}, {1, 6}}, {1, 1}, 3, D::Easy),
                 {{{1, 3}, {1, 3}, {1, 3}}, {{2, 6}, {2, 6}, {2, 6}}, {{1, 6}, {1, 6}, {4, 6}}}},
        SetsCase{"ThirdsSixthsMedium",
                 makeLevel({{1, 3}, {1, 6}}, {1, 1}, 3, D::Medium),
                 {{{1, 3}, {1, 3}, {2, 6}},
                  {{1, 3}, {2, 6}, {1, 3}},
                  {{1, 3}, {2, 6}, {2, 6}},
                  {{2, 6}, {1, 3}, {1, 3}},
                  {{2, 6}, {1, 3}, {2, 6}},
                  {{2, 6}, {2, 6}, {1, 3}},
                  {{1, 6}, {1, 6}, {2, 3}}}},
        // Hard tests the same denominators as Medium.
        SetsCase{"ThirdsSixthsHard",
                 makeLevel({{1, 3}, {1, 6}}, {1, 1}, 3, D::Hard),
                 {{{1, 3}, {1, 3}, {2, 6}},
                  {{1, 3}, {2, 6}, {1, 3}},
                  {{1, 3}, {2, 6}, {2, 6}},
                  {{2, 6}, {1, 3}, {1, 3}},
                  {{2, 6}, {1, 3}, {2, 6}},
                  {{2, 6}, {2, 6}, {1, 3}},
                  {{1, 6}, {1, 6}, {2, 3}}}},
        SetsCase{"HalvesToEighthsLegend",
                 makeLevel({{1, 2}, {1, 4}, {1, 8}}, {1, 1}, 3, D::Legend),
                 {{{1, 2}, {1, 4}, {2, 8}}, {{1, 2}, {2, 8}, {1, 4}}}},
        // 1/3 + 2/3 is exactly 1 in single precision, so it counts.
        SetsCase{"ThirdsTwoMachinesOverOne", makeLevel({{1, 3}}, {1, 1}, 2, D::Easy), {{{1, 3}, {2, 3}}}},
        // Without 1/4 in the level there are no quarters: 1/2 + 1/4 + 1/4 and 1/8 + 1/8 + 3/4 cannot be written.
        SetsCase{"NoDenominatorOutsideTheLevel",
                 makeLevel({{1, 2}, {1, 8}}, {1, 1}, 3, D::Easy),
                 {{{4, 8}, {1, 8}, {3, 8}}}},
        SetsCase{"NothingReachesTheGoal", makeLevel({{1, 8}}, {1, 1}, 3, D::Easy), {}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(LevelManager, MapExampleGivesItsIrreducibleListAndEquivalents) {
    LevelManager manager;
    const std::vector<F> fractions{{1, 2}, {1, 4}, {1, 8}};
    const auto irreducible = manager.GetIreducibleFractions(fractions);
    // The level's own fractions come first, then the further ones denominator by denominator. 2/4,
    // 2/8, 4/8 and 6/8 are left out because they reduce.
    EXPECT_EQ(irreducible, (std::vector<F>{{1, 2}, {1, 4}, {1, 8}, {3, 4}, {3, 8}, {5, 8}, {7, 8}}));
    manager.GetEquivalentFractions(irreducible);
    // Each value is followed by its forms over the level's denominators only: 0.5 can be written
    // in halves, quarters and eighths, but 0.125 in eighths alone. The entries keep the order of
    // the irreducible list, which in turn decides the order of the sets.
    const std::vector<std::pair<float, std::vector<F>>> expected{{0.5f, {{1, 2}, {2, 4}, {4, 8}}},
                                                                 {0.25f, {{1, 4}, {2, 8}}},
                                                                 {0.125f, {{1, 8}}},
                                                                 {0.75f, {{3, 4}, {6, 8}}},
                                                                 {0.375f, {{3, 8}}},
                                                                 {0.625f, {{5, 8}}},
                                                                 {0.875f, {{7, 8}}}};
    EXPECT_EQ(manager.equivalentsFractionsDictionary, expected);
}

TEST(LevelManager, IrreducibleFractionsOfTheWorkedExampleAndARepeatedValue) {
    LevelManager manager;
    // 2/6, 3/6 and 4/6 reduce and are not listed, so a half is missing here even though 6 is a
    // denominator of the level.
    EXPECT_EQ(manager.GetIreducibleFractions({{1, 3}, {1, 6}}), (std::vector<F>{{1, 3}, {1, 6}, {2, 3}, {5, 6}}));
    // 2/3 comes out of both steps; the map keeps its first insertion only.
    const auto twice = manager.GetIreducibleFractions({{2, 3}});
    // The given 2/3 and the one generated for denominator 3 both stay in the list, while 1/3 is
    // not added.
    EXPECT_EQ(twice, (std::vector<F>{{2, 3}, {2, 3}}));
    manager.GetEquivalentFractions(twice);
    EXPECT_EQ(manager.equivalentsFractionsDictionary.size(), 1u);
}

// A value may be picked again but never one before it, so each multiset comes once: 3 values give
// 6 pairs and 10 triples.
TEST(LevelManager, GenerateCombinationsGivesMultisetsInPositionOrder) {
    EXPECT_EQ(LevelManager::GenerateCombinations(std::vector<char>{'a', 'b', 'c'}, 2),
              (std::vector<std::vector<char>>{{'a', 'a'}, {'a', 'b'}, {'a', 'c'}, {'b', 'b'}, {'b', 'c'}, {'c', 'c'}}));
    EXPECT_EQ(LevelManager::GenerateCombinations(std::vector<char>{'a', 'b', 'c'}, 3),
              (std::vector<std::vector<char>>{{'a', 'a', 'a'},
                                              {'a', 'a', 'b'},
                                              {'a', 'a', 'c'},
                                              {'a', 'b', 'b'},
                                              {'a', 'b', 'c'},
                                              {'a', 'c', 'c'},
                                              {'b', 'b', 'b'},
                                              {'b', 'b', 'c'},
                                              {'b', 'c', 'c'},
                                              {'c', 'c', 'c'}}));
    // Picking nothing has exactly one result, the empty pick, even when there is nothing to pick
    // from. Picking two from nothing has none.
    EXPECT_EQ(LevelManager::GenerateCombinations(std::vector<float>{}, 0), (std::vector<std::vector<float>>{{}}));
    EXPECT_TRUE(LevelManager::GenerateCombinations(std::vector<float>{}, 2).empty());
    EXPECT_EQ(LevelManager::GenerateCombinations(std::vector<float>{0.5f}, 3),
              (std::vector<std::vector<float>>{{0.5f, 0.5f, 0.5f}}));
}

// Takes the generator by value and drains it, so that its results can be compared as one list.
std::vector<std::vector<int>> collect(host::Generator<std::vector<int>> g) {
    std::vector<std::vector<int>> out;
    for (auto& v : g) out.push_back(v);
    return out;
}

// Despite the name, the order of a choice does not count: {2, 4} is given but {4, 2} is not.
TEST(LevelManager, GetPermutationsSelectsDistinctPositionsInListOrder) {
    EXPECT_EQ(collect(LevelManager::GetPermutations({2, 4, 8}, 2)),
              (std::vector<std::vector<int>>{{2, 4}, {2, 8}, {4, 8}}));
    EXPECT_EQ(collect(LevelManager::GetPermutations({2, 4, 8}, 3)), (std::vector<std::vector<int>>{{2, 4, 8}}));
    // A size above the list's length gives no choices, and neither does size 0, unlike
    // GenerateCombinations, which gives one empty pick for 0.
    EXPECT_TRUE(collect(LevelManager::GetPermutations({2, 4, 8}, 4)).empty());
    EXPECT_TRUE(collect(LevelManager::GetPermutations({2, 4, 8}, 0)).empty());
    // Repeats in the list are separate positions.
    EXPECT_EQ(collect(LevelManager::GetPermutations({3, 3}, 1)), (std::vector<std::vector<int>>{{3}, {3}}));
}

TEST(LevelManager, CartesianProductVariesTheFirstListSlowest) {
    std::vector<Set> seen;
    for (const auto& s : ExtensionMethods::CartesianProduct({{{1, 2}, {2, 4}}, {{1, 4}}, {{1, 8}, {3, 8}}}))
        seen.push_back(s);
    // Two forms, one form and two forms make 2 * 1 * 2 = 4 sets; the last list changes at every
    // step.
    EXPECT_EQ(
        seen,
        (std::vector<Set>{
            {{1, 2}, {1, 4}, {1, 8}}, {{1, 2}, {1, 4}, {3, 8}}, {{2, 4}, {1, 4}, {1, 8}}, {{2, 4}, {1, 4}, {3, 8}}}));
    seen.clear();
    // With no lists there is one empty set, whereas a single empty list among others leaves no
    // sets at all, as its place cannot be filled.
    for (const auto& s : ExtensionMethods::CartesianProduct({})) seen.push_back(s);
    EXPECT_EQ(seen, (std::vector<Set>{{}}));
    seen.clear();
    for (const auto& s : ExtensionMethods::CartesianProduct({{{1, 2}}, {}})) seen.push_back(s);
    EXPECT_TRUE(seen.empty());
}

TEST(LevelManager, MaxCommonDenIsEuclid) {
    // 4 and 6 leave the remainders 4, 2 and 0, so the answer is 2. A zero second number gives back
    // the first.
    EXPECT_EQ(LevelManager::MaxCommonDen(4, 6), 2);
    EXPECT_EQ(LevelManager::MaxCommonDen(5, 8), 1);
    EXPECT_EQ(LevelManager::MaxCommonDen(7, 0), 7);
}

// A catalogue in a running host, with the worked example as level 0 and a variable-goal level 5.
class LevelManagerInHost : public testsupport::GameTest {
protected:
    void SetUp() override {
        // The tag has to be set here, since create() and the duplicate test find the catalogue by
        // it.
        hh.host().registerTemplate("Prefabs/TestLevelManager", [](host::Element& root) {
            root.setTag("LevelManager");
            auto& m = root.add<LevelManager>();
            m.level.assign(6, makeLevel({{1, 3}, {1, 6}}, {1, 1}, 3, D::Easy));
            // Entry 0 gets 150 and the whole level 200, so a published time shows which of the two
            // it came from.
            m.level[0].timePerOrder = 150;
            m.level[5] = makeLevel({{1, 2}, {1, 4}, {1, 8}}, {1, 1}, 3, D::Easy);
            m.variableGoal = {{1, 1}, {3, 2}};
            m.TimePerLevel(200);
        });
    }
    // The sets are published during the frame run here, not by instantiate alone. The reference
    // points into an element the host owns, so it must not outlive hh.
    LevelManager& create() {
        hh.host().instantiate("Prefabs/TestLevelManager");
        hh.advance(0.1f);
        return *hh.host().findByTag("LevelManager")->get<LevelManager>();
    }
    host::headless::HeadlessHost hh;
};

TEST_F(LevelManagerInHost, FirstFramePublishesTheLevelAndRaisesBothEventsInOrder) {
    std::vector<std::string> raised;
    // An empty object whose address identifies the subscriptions, for joining and for leaving.
    struct Listener {};
    Listener listener;
    // Both events are joined before create(), as they are raised in the catalogue's first frame.
    // Recording the list's size shows that the sets are already in place when the selection event
    // is raised.
    LevelManager::OnFractionSelection.join(&listener, [&] {
        raised.push_back("selection:" + std::to_string(LevelManager::selectedFractionsList.size()));
    });
    LevelManager::changeTimePerLevel.join(&listener, [&] { raised.push_back("time"); });
    create();
    EXPECT_EQ(raised, (std::vector<std::string>{"selection:3", "time"}));
    EXPECT_EQ(LevelManager::_timeOrder, 150);
    EXPECT_EQ(LevelManager::goalValue, 1.0f);
    EXPECT_EQ(LevelManager::n_machines, 3);
    // The events are static and the handlers refer to locals of this test, so they must leave
    // before it ends; a later raise would otherwise call into dead variables.
    LevelManager::OnFractionSelection.leaveAll(&listener);
    LevelManager::changeTimePerLevel.leaveAll(&listener);
}

TEST_F(LevelManagerInHost, RestartRebuildsTheSameSetsAndTheVariableGoalOverwritesEntryFive) {
    LevelManager& m = create();
    const auto first = LevelManager::selectedFractionsList;
    GameManager::OnRestartLevel.raise();
    EXPECT_EQ(LevelManager::selectedFractionsList, first);

    LevelManager::currentLevel = 5;
    // Index 1 picks 3/2 from the variable goals. After the restart the goal stands in entry 5
    // itself, and the published time is the 200 of TimePerLevel, not the 120 of the entry.
    m.RandomGoal(1);
    GameManager::OnRestartLevel.raise();
    EXPECT_EQ(m.level[5].goal, (F{3, 2}));
    EXPECT_EQ(LevelManager::goalValue, 1.5f);
    EXPECT_EQ(LevelManager::_timeOrder, 200);
    EXPECT_EQ(LevelManager::selectedFractionsList, LevelManager::ComputeSets(m.level[5]));
    EXPECT_EQ(m.TotalGoals(), 2);
}

TEST_F(LevelManagerInHost, SetsThatRanOutAreRebuiltForTheSameLevel) {
    create();
    const auto full = LevelManager::selectedFractionsList;
    // Emptying the list stands for play having used up every set. RebuildSets takes no argument
    // and works from the current level.
    LevelManager::selectedFractionsList.clear();
    LevelManager::RebuildSets();
    EXPECT_EQ(LevelManager::selectedFractionsList, full);
}

// Creates a catalogue from inside a frame, as the game controller does.
struct Spawner : host::Component {
    void onStart() override { host().instantiate("Prefabs/TestLevelManager"); }
};

TEST_F(LevelManagerInHost, ASecondCatalogueRemovesItselfAndTheFirstSurvivesScenes) {
    LevelManager& first = create();
    // The second catalogue starts while the first is alive, and must be gone from the tag search
    // by the end of this advance.
    hh.host().createElement("Spawner").add<Spawner>();
    hh.advance(0.1f);
    EXPECT_EQ(LevelManager::Instance(), &first);
    EXPECT_EQ(hh.host().findAllByTag("LevelManager").size(), 1u);
}

TEST_F(LevelManagerInHost, ALevelOutsideTheTableLeavesNoSetsAndDoesNotCrash) {
    // The entries run from 0 to 5. The level is set before create() so that the first frame
    // already meets an index past the end, and RebuildSets then meets it again.
    LevelManager::currentLevel = 9;
    create();
    EXPECT_TRUE(LevelManager::selectedFractionsList.empty());
    LevelManager::RebuildSets();
    EXPECT_TRUE(LevelManager::selectedFractionsList.empty());
}

}  // namespace
