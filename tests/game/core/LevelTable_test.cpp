/*
 * Checks the level tables that come with the game, the rules that refuse a broken one, and the
 * template that turns a table into a catalogue. Most tests load a shipped table through a headless
 * host, then validate it or compute its sets. The refusal cases each damage a fresh copy in one
 * way and look for a fragment of the resulting message. The last tests go the whole way from
 * resource text to the class-wide sets, once with a refused table and once with the shipped one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelManager.hpp"
#include "game/core/LevelTable.hpp"
#include "game/core/LevelTables.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/LevelManagerTemplate.hpp"

namespace {

using F = LevelManager::Fraction;
using D = LevelManager::DifficultyLevel;

// Puts one fault on each line, for failure messages only.
std::string joined(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) out += f + "\n";
    return out;
}

// Loads and parses a table in a host of its own, the standard table by default. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value; after a failure the
// caller gets an empty table.
LevelTable shipped(std::string_view resource = LevelTables::kShipped[0].resource) {
    host::headless::HeadlessHost hh;
    const auto text = hh.host().resources().loadText(resource);
    EXPECT_TRUE(text.has_value()) << resource;
    std::string error;
    auto table = LevelTable::Parse(text.value_or(""), error);
    EXPECT_TRUE(table.has_value()) << error;
    return table.value_or(LevelTable{});
}

class ShippedTables : public ::testing::TestWithParam<LevelTables::Shipped> {};

TEST_P(ShippedTables, PassAndEveryLevelAndVariableGoalGivesVariety) {
    const LevelTable table = shipped(GetParam().resource);
    // The second Validate runs only when the check fails, as the message is not built otherwise.
    EXPECT_EQ(LevelTable::Validate(table), std::vector<std::string>{}) << joined(LevelTable::Validate(table));
    ASSERT_EQ(table.level.size(), 6u);
    // Six sets are asked for here, twice the three the validator insists on. The sixth entry is
    // left out because its goal is replaced by each variable goal, and it is tested with those
    // below.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_GE(LevelManager::ComputeSets(table.level[i]).size(), 6u) << "level " << i + 1;
    ASSERT_FALSE(table.variableGoal.empty());
    for (const F& g : table.variableGoal) {
        LevelManager::Level variable = table.level[5];
        variable.goal = g;
        EXPECT_GE(LevelManager::ComputeSets(variable).size(), 6u) << "variable goal " << g.num << "/" << g.den;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelTable, ShippedTables, ::testing::ValuesIn(LevelTables::kShipped),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Each table keeps to the denominators it is named after.
TEST(LevelTable, ShippedTablesKeepToTheirFractions) {
    // For "mixed" every level must list exactly these denominators in this order; for the other
    // two a level may use just some of them.
    const struct {
        std::string_view name;
        std::vector<int> denominators;
    } cases[] = {{"eighths", {2, 4, 8}}, {"sixths", {3, 6}}, {"mixed", {2, 3, 4, 6, 8}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The result of Find is used unchecked, so each name above must be that of a shipped
        // table.
        const LevelTable table = shipped(LevelTables::Find(c.name)->resource);
        for (const auto& L : table.level) {
            std::vector<int> dens;
            for (const F& f : L.LevelFractions) dens.push_back(f.den);
            if (c.name == "mixed")
                EXPECT_EQ(dens, c.denominators) << "every level mixes them all";
            else
                for (const int d : dens)
                    EXPECT_NE(std::find(c.denominators.begin(), c.denominators.end(), d), c.denominators.end()) << d;
        }
    }
}

TEST(LevelTable, ShippedTableClimbsFromOneDenominatorToGoalsAboveOneLitre) {
    const LevelTable table = shipped();
    ASSERT_EQ(table.level.size(), 6u);
    EXPECT_EQ(table.level[0].Difficulty, D::Easy);
    EXPECT_EQ(table.level[0].NumberOfMachines, 3);
    EXPECT_EQ(table.level[0].goal, (F{1, 1}));
    bool fourMachines = false;
    for (const auto& L : table.level) fourMachines = fourMachines || L.NumberOfMachines == 4;
    EXPECT_TRUE(fourMachines);
    // The variable goals must include one above 1 and up to 2, such as 3/2, and one above 2 and up
    // to 3. A goal of exactly 2 counts for the smaller range.
    bool twoLitres = false, threeLitres = false;
    for (const F& g : table.variableGoal) {
        const float v = static_cast<float>(g.num) / static_cast<float>(g.den);
        twoLitres = twoLitres || (v > 1.0f && v <= 2.0f);
        threeLitres = threeLitres || (v > 2.0f && v <= 3.0f);
    }
    EXPECT_TRUE(twoLitres && threeLitres);
}

struct BrokenCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything; each works only on
    // the table it is given.
    void (*breakIt)(LevelTable&);
    std::string fault;  // a fragment of the message, which names the level
};

class BrokenTables : public testsupport::GameTest, public ::testing::WithParamInterface<BrokenCase> {};

// The fragment need only occur in one of the faults, so a case may cause others as well. An edit
// leaves the rest of the shipped table as it is, and some fragments therefore depend on that
// table's contents.
TEST_P(BrokenTables, AreRefusedWithAMessageNamingLevelAndFault) {
    LevelTable table = shipped();
    GetParam().breakIt(table);
    const auto faults = LevelTable::Validate(table);
    bool found = false;
    for (const auto& f : faults) found = found || f.find(GetParam().fault) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << GetParam().fault << "\" among:\n" << joined(faults);
}

INSTANTIATE_TEST_SUITE_P(
    LevelTable, BrokenTables,
    ::testing::Values(
        BrokenCase{"RepeatedValue",
                   [](LevelTable& tab) {
                       // 2/3 is listed by the level and also generated as a multiple of 1/3, so
                       // the same value would appear twice.
                       tab.level[1].LevelFractions = {{1, 3}, {2, 3}};
                   },
                   "level 2: the value 2/3 comes out twice among the irreducible fractions"},
        BrokenCase{"SharedDenominator",
                   [](LevelTable& tab) {
                       // Again one value comes both from the list and from the multiples of its
                       // denominator, here 3/4.
                       tab.level[0].LevelFractions = {{1, 4}, {3, 4}};
                   },
                   "level 1: the value 3/4 comes out twice"},
        BrokenCase{"TwoMachines", [](LevelTable& tab) { tab.level[2].NumberOfMachines = 2; },
                   "level 3: NumberOfMachines is 2, not 3 or 4"},
        BrokenCase{"FiveMachines", [](LevelTable& tab) { tab.level[5].NumberOfMachines = 5; },
                   "level 6 with variable goal"},
        BrokenCase{"GoalBelowOneLitre",
                   [](LevelTable& tab) {
                       tab.level[0].goal = {3, 4};
                   },
                   "level 1: the goal 3/4 fits no glass"},
        BrokenCase{"GoalAboveThreeLitres",
                   [](LevelTable& tab) {
                       // 7/2 is 3.5 litres, above the limit of 3. The sixth entry is judged once
                       // for each variable goal, so its faults name the goal too.
                       tab.variableGoal.push_back({7, 2});
                   },
                   "level 6 with variable goal 7/2: the goal 7/2 fits no glass"},
        BrokenCase{"FifthsOnNoSlider",
                   [](LevelTable& tab) {
                       tab.level[3].LevelFractions = {{1, 5}, {1, 10}};
                   },
                   "level 4: the amount"},
        BrokenCase{"EmptyVariableGoal", [](LevelTable& tab) { tab.variableGoal.clear(); }, "variableGoal is empty"},
        BrokenCase{"TooFewSets",
                   [](LevelTable& tab) {
                       // Copying the first level brings in a goal of 1 and three machines, which
                       // are known to be valid. Legend needs three different denominators and
                       // thirds and sixths offer two, so no set can be made.
                       tab.level[4] = tab.level[0];
                       tab.level[4].LevelFractions = {{1, 3}, {1, 6}};
                       tab.level[4].Difficulty = D::Legend;
                   },
                   "level 5: yields 0 sets, fewer than 3"},
        BrokenCase{"VariableGoalWithTooFewSets",
                   [](LevelTable& tab) {
                       // The same shortage in the sixth entry. The expected text names 3/2, so
                       // that goal must stay among the shipped variable goals.
                       tab.level[5].LevelFractions = {{1, 3}, {1, 6}};
                       tab.level[5].Difficulty = D::Legend;
                   },
                   "level 6 with variable goal 3/2: yields 0 sets"},
        BrokenCase{"FiveEntries", [](LevelTable& tab) { tab.level.pop_back(); },
                   "the table has 5 level entries, not 6"},
        BrokenCase{"ZeroDenominator",
                   [](LevelTable& tab) {
                       // A zero denominator must be reported as a fault, not divided by.
                       tab.level[0].LevelFractions.push_back({1, 0});
                   },
                   "level 1: the fraction 1/0"},
        // Refused before the catalogue is built: a thousandth alone makes it run for minutes.
        BrokenCase{"Thousandths",
                   [](LevelTable& tab) {
                       tab.level[0].LevelFractions.push_back({1, 1000});
                   },
                   "level 1: the amount 1/1000 cannot be set on a slider"},
        BrokenCase{"ThousandthsInTheVariableGoalLevel",
                   [](LevelTable& tab) {
                       tab.level[5].LevelFractions.push_back({1, 1000});
                   },
                   "level 6 with variable goal 3/2: the amount 1/1000 cannot be set on a slider"},
        // Every repeat of a denominator multiplies the choices each set is tried against.
        BrokenCase{"RepeatedWholeLitres",
                   [](LevelTable& tab) {
                       auto& fractions = tab.level[1].LevelFractions;
                       // The message pairs 6/6 with 1/6, so it relies on the shipped second level
                       // listing 1/6.
                       fractions.insert(fractions.end(), 2000, F{6, 6});
                   },
                   "level 2: the fractions 1/6 and 6/6 share the denominator 6"},
        BrokenCase{"GoalOfTenths",
                   [](LevelTable& tab) {
                       // 11/10 lies within the glass limits, so only its form is at fault: sums of
                       // sixths and eighths are whole 24ths, and 11/10 is 26.4 of them.
                       tab.level[0].goal = {11, 10};
                   },
                   "level 1: the goal 11/10 is no sum of sixths and eighths"},
        BrokenCase{"VariableGoalOfThousandths",
                   [](LevelTable& tab) {
                       // 1999/1000 is just under 2 litres and so within range, but it is 47.976
                       // 24ths, not a whole number.
                       tab.variableGoal.push_back({1999, 1000});
                   },
                   "level 6 with variable goal 1999/1000: the goal 1999/1000 is no sum of sixths and eighths"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(LevelTable, UnreadableTextIsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(LevelTable::Parse("{\"level\": [", error).has_value());
    EXPECT_NE(error.find("it is not JSON"), std::string::npos) << error;
    // The message is cleared before each call so that no check can pass on text left by the one
    // before.
    error.clear();
    EXPECT_FALSE(LevelTable::Parse(R"({"level":[{"NumberOfMachines":3}]})", error).has_value());
    EXPECT_EQ(error, R"(the table cannot be read: level 1: "LevelFractions" is missing)");
    error.clear();
    // This entry lacks its fractions as well, yet the wrong type is what gets reported, so
    // NumberOfMachines is read first.
    EXPECT_FALSE(LevelTable::Parse(R"({"level":[{"NumberOfMachines":"three"}]})", error).has_value());
    EXPECT_EQ(error, R"(the table cannot be read: level 1: "NumberOfMachines" is not a whole number)");
    error.clear();
    // Every field is present and of the right type; only the name of the difficulty is unknown.
    EXPECT_FALSE(LevelTable::Parse(R"({"level":[{"NumberOfMachines":3,"LevelFractions":[],"goal":{"num":1,"den":1},
        "timePerOrder":100,"Difficulty":"Impossible"}],"variableGoal":[],"starRating":[],"timePerLevel":240})",
                                   error)
                     .has_value());
    EXPECT_NE(error.find("Impossible"), std::string::npos);
}

TEST(LevelTable, SlidersSetSixthsAndEighthsUpToOneLitre) {
    // Zero and a whole litre are both allowed, so the range includes its ends.
    for (const F f : {F{1, 1}, F{1, 2}, F{2, 3}, F{3, 4}, F{5, 6}, F{7, 8}, F{0, 8}})
        EXPECT_TRUE(LevelTable::SliderCanSet(f));
    // 3/12 equals 2/8 but is refused, since the denominator counts as written. The others fail for
    // fifths, for exceeding one litre, or for being negative.
    for (const F f : {F{1, 5}, F{3, 12}, F{9, 8}, F{4, 3}, F{-1, 2}}) EXPECT_FALSE(LevelTable::SliderCanSet(f));
}

// The template sets the class-wide sets of the first level, or none for a refused table.
using LevelTableTemplate = testsupport::GameTest;

TEST_F(LevelTableTemplate, ARefusedStandardTableIsLoggedAndLeavesTheCatalogueEmpty) {
    host::headless::HeadlessHost hh;
    const std::string resource(LevelTables::kShipped[0].resource);
    std::string text = hh.host().resources().loadText(resource).value_or("");
    // This must match the spacing of the resource text exactly. The check below stops the test if
    // it does not, as replace would throw on a position that was not found.
    const std::string eighth = R"({"num": 1, "den": 8})";
    ASSERT_NE(text.find(eighth), std::string::npos);
    // Only the first 1/8 in the text is changed, and the expected message says level 1, so that
    // first one must belong to the first level.
    text.replace(text.find(eighth), eighth.size(), R"({"num": 1, "den": 1000})");
    // The altered text takes the place of the shipped one in this host only, and has to be in
    // place before Load and the template read it.
    hh.host().resources().addText(resource, text);

    const auto loaded = LevelTables::Load(hh.host(), LevelTables::kStandard);
    EXPECT_FALSE(loaded.table.has_value());
    // The whole list is compared, so the bad amount must be the only fault reported.
    EXPECT_EQ(loaded.faults, std::vector<std::string>{"level 1: the amount 1/1000 cannot be set on a slider"});
    EXPECT_TRUE(hh.host().log().contains(
        R"(Level table "standard" refused: level 1: the amount 1/1000 cannot be set on a slider)"));

    LevelManagerTemplate::Register(hh.host());
    hh.host().instantiate(LevelManagerTemplate::kPath);
    hh.advance(0.1f);
    auto* element = hh.host().findByTag("LevelManager");
    ASSERT_NE(element, nullptr);
    // A refused table still gives a tagged element with its component; only the levels and the
    // sets are empty.
    EXPECT_TRUE(element->get<LevelManager>()->level.empty());
    EXPECT_TRUE(LevelManager::selectedFractionsList.empty());
}

TEST_F(LevelTableTemplate, GivesATaggedCatalogueWithTheShippedTable) {
    host::headless::HeadlessHost hh;
    LevelManagerTemplate::Register(hh.host());
    hh.host().instantiate(LevelManagerTemplate::kPath);
    hh.advance(0.1f);
    auto* element = hh.host().findByTag("LevelManager");
    ASSERT_NE(element, nullptr);
    auto* manager = element->get<LevelManager>();
    ASSERT_NE(manager, nullptr);
    // Read separately through another host, so the catalogue is compared with the resource and not
    // with itself.
    const LevelTable table = shipped();
    EXPECT_EQ(manager->level.size(), table.level.size());
    EXPECT_EQ(manager->TotalGoals(), static_cast<int>(table.variableGoal.size()));
    EXPECT_EQ(manager->timePerLevel, table.timePerLevel);
    EXPECT_EQ(LevelManager::selectedFractionsList, LevelManager::ComputeSets(table.level[0]));
}

}  // namespace
