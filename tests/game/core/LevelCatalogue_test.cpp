// The catalogue's sets against the plain enumeration it replaced, which is kept here only: the
// order of the sets is part of the game (an order is drawn by its index), so the builder must
// give the same sets in the same order for every table a teacher may bring.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/core/ExtensionMethods.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/LevelTable.hpp"
#include "game/core/LevelTables.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using F = LevelManager::Fraction;
using Set = std::vector<F>;
using Level = LevelManager::Level;
using D = LevelManager::DifficultyLevel;

bool onlyOf(const Set& s, const std::vector<int>& dens) {
    for (const F& f : s)
        if (std::find(dens.begin(), dens.end(), f.den) == dens.end()) return false;
    return true;
}

bool fits(const Set& s, const std::vector<int>& p, D difficulty) {
    switch (difficulty) {
        case D::Easy: return onlyOf(s, {p[0]});
        case D::Medium:
        case D::Hard: return onlyOf(s, {p[0], p[1]}) && !onlyOf(s, {p[0]}) && !onlyOf(s, {p[1]});
        case D::Legend:
            return onlyOf(s, {p[0], p[1], p[2]}) && !onlyOf(s, {p[0], p[1]}) && !onlyOf(s, {p[1], p[2]}) &&
                   !onlyOf(s, {p[2], p[0]});
    }
    return false;
}

// The builder as it was: every multiset of values summed in single precision, and each product
// of the equivalents of a matching one tried against every choice of denominators.
std::vector<Set> referenceSets(const Level& L) {
    LevelManager scratch;
    scratch.GetEquivalentFractions(scratch.GetIreducibleFractions(L.LevelFractions));
    std::vector<int> dens;
    for (const F& f : L.LevelFractions) dens.push_back(f.den);
    const int d = static_cast<int>(L.Difficulty);
    std::vector<std::vector<int>> choices;
    for (auto& p : LevelManager::GetPermutations(dens, d >= 3 ? 3 : (d == 1 || d == 2 ? 2 : 1)))
        choices.push_back(std::move(p));
    std::vector<float> keys;
    for (const auto& entry : scratch.equivalentsFractionsDictionary) keys.push_back(entry.first);
    const auto equivalents = [&](float key) {
        for (const auto& [k, list] : scratch.equivalentsFractionsDictionary)
            if (k == key) return list;
        return Set{};
    };
    const float goal = static_cast<float>(L.goal.num) / static_cast<float>(L.goal.den);
    std::vector<Set> sets;
    for (const auto& c : LevelManager::GenerateCombinations(keys, L.NumberOfMachines)) {
        float sum = 0.0f;
        for (float v : c) sum += v;
        if (sum != goal) continue;
        std::vector<Set> lists;
        for (float v : c) lists.push_back(equivalents(v));
        for (const auto& s : ExtensionMethods::CartesianProduct(lists))
            for (const auto& p : choices)
                if (fits(s, p, L.Difficulty)) sets.push_back(s);
    }
    return sets;
}

std::string describe(const Level& L) {
    std::ostringstream out;
    out << L.NumberOfMachines << " machines, difficulty " << static_cast<int>(L.Difficulty) << ", goal " << L.goal.num
        << "/" << L.goal.den << ", fractions";
    for (const F& f : L.LevelFractions) out << " " << f.num << "/" << f.den;
    return out.str();
}

// Every level of a table, the variable-goal one once per goal.
std::vector<Level> levelsOf(const LevelTable& table) {
    std::vector<Level> levels(table.level.begin(), table.level.end() - 1);
    for (const F& g : table.variableGoal) {
        levels.push_back(table.level.back());
        levels.back().goal = g;
    }
    return levels;
}

// The first level whose sets differ from the reference, with how; empty when all agree.
std::string firstDifference(const std::vector<Level>& levels) {
    for (const Level& L : levels) {
        const auto expected = referenceSets(L);
        const auto actual = LevelManager::ComputeSets(L);
        if (actual != expected)
            return describe(L) + ": " + std::to_string(actual.size()) + " sets, the reference has " +
                   std::to_string(expected.size());
    }
    return {};
}

class ShippedTableSets : public ::testing::TestWithParam<LevelTables::Shipped> {};

TEST_P(ShippedTableSets, AreTheReferenceSetsInTheirOrder) {
    host::headless::HeadlessHost hh;
    std::string error;
    const auto table = LevelTable::Parse(hh.host().resources().loadText(GetParam().resource).value_or(""), error);
    ASSERT_TRUE(table.has_value()) << error;
    ASSERT_EQ(table->level.size(), static_cast<std::size_t>(LevelTable::kLevelEntries));
    EXPECT_EQ(firstDifference(levelsOf(*table)), "");
}

INSTANTIATE_TEST_SUITE_P(LevelCatalogue, ShippedTableSets, ::testing::ValuesIn(LevelTables::kShipped),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Random tables the validator accepts, from a fixed seed: each level takes some of the slider
// denominators in any order, any numerator (most are refused), three or four machines, any
// difficulty and any goal in 24ths a glass holds, written in one of its forms.
class TableMaker {
public:
    explicit TableMaker(std::uint32_t seed) : rng_(seed) {}

    LevelTable next() {
        LevelTable table;
        table.starRating = {0, 10, 20, 30};
        for (int i = 0; i < LevelTable::kLevelEntries; ++i) table.level.push_back(acceptedLevel());
        const int goals = 1 + below(3);
        for (int i = 0; i < goals; ++i) {
            Level variable = table.level.back();
            do variable.goal = goal();
            while (!accepted(variable));
            table.variableGoal.push_back(variable.goal);
        }
        return table;
    }

private:
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint32_t>(n)); }

    F goal() {
        const int k = 24 + below(49);
        static constexpr int kForms[] = {1, 2, 3, 4, 6, 8, 12, 24, 48};
        for (;;) {
            const int den = kForms[below(9)];
            if (k * den % 24 == 0) return {k * den / 24, den};
        }
    }

    Level acceptedLevel() {
        for (;;) {
            Level L;
            L.NumberOfMachines = 3 + below(2);
            L.Difficulty = static_cast<D>(below(4));
            L.timePerOrder = 60;
            std::vector<int> dens{1, 2, 3, 4, 6, 8};
            for (std::size_t i = dens.size(); i > 1; --i)
                std::swap(dens[i - 1], dens[static_cast<std::size_t>(below(static_cast<int>(i)))]);
            dens.resize(static_cast<std::size_t>(1 + below(6)));
            for (const int den : dens) L.LevelFractions.push_back({below(2) == 0 ? 1 : 1 + below(den), den});
            // A few goals for each choice of fractions, as most refusals are for the goal.
            for (int tries = 0; tries < 8; ++tries) {
                L.goal = goal();
                if (accepted(L)) return L;
            }
        }
    }

    // A level is accepted when a table that plays it as its variable-goal level is; the other
    // levels are the worked example, which passes and costs nothing. Most goals give too few
    // sets, which is found before the whole table is judged.
    static bool accepted(const Level& L) {
        if (LevelManager::ComputeSets(L).size() < static_cast<std::size_t>(LevelTable::kMinimumSets)) return false;
        Level small;
        small.LevelFractions = {{1, 3}, {1, 6}};
        small.timePerOrder = 60;
        LevelTable table;
        table.level.assign(LevelTable::kLevelEntries - 1, small);
        table.level.push_back(L);
        table.variableGoal = {L.goal};
        table.starRating = {0, 10, 20, 30};
        return LevelTable::Validate(table).empty();
    }

    std::mt19937 rng_;
};

TEST(LevelCatalogue, GeneratedTablesGiveTheReferenceSetsInTheirOrder) {
    TableMaker maker(20261225);
    std::size_t levels = 0;
    for (int t = 0; t < 3000; ++t) {
        const LevelTable table = maker.next();
        ASSERT_EQ(LevelTable::Validate(table), std::vector<std::string>{}) << "table " << t;
        const auto all = levelsOf(table);
        levels += all.size();
        ASSERT_EQ(firstDifference(all), "") << "table " << t;
    }
    EXPECT_GT(levels, 3000u * 6);
}

// Beyond what the validator accepts the order still holds: a set is repeated once per choice of
// repeated denominators, and machines the layouts lack still count.
TEST(LevelCatalogue, LevelsTheValidatorRefusesGiveTheReferenceSetsAsWell) {
    struct Case {
        const char* name;
        Level level;
    };
    const auto level = [](std::vector<F> fractions, F goal, int machines, D difficulty) {
        Level L;
        L.LevelFractions = std::move(fractions);
        L.goal = goal;
        L.NumberOfMachines = machines;
        L.Difficulty = difficulty;
        return L;
    };
    const Case cases[] = {
        {"repeated denominators", level({{1, 3}, {2, 6}, {1, 6}}, {1, 1}, 3, D::Medium)},
        {"a value twice", level({{2, 3}, {1, 6}}, {4, 3}, 3, D::Hard)},
        {"two machines", level({{1, 2}, {1, 4}, {1, 8}}, {1, 1}, 2, D::Medium)},
        {"five machines", level({{1, 2}, {1, 3}, {1, 4}, {1, 6}}, {2, 1}, 5, D::Legend)},
        {"no machines", level({{1, 2}}, {0, 1}, 0, D::Easy)},
        {"a goal below one", level({{1, 4}, {1, 8}}, {5, 8}, 3, D::Medium)},
        {"a goal between 24ths", level({{1, 2}, {1, 3}}, {7, 5}, 3, D::Medium)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LevelManager::ComputeSets(c.level), referenceSets(c.level));
    }
    // The first case holds its repeats, so the comparison above sees them.
    const auto repeated = LevelManager::ComputeSets(cases[0].level);
    ASSERT_GE(repeated.size(), 2u);
    EXPECT_EQ(repeated[0], repeated[1]);
}

}  // namespace
