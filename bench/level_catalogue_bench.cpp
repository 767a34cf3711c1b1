// Building a level's sets, for every level of every shipped table and for the heaviest level the
// validator accepts. "budget" is the time of one build over a sixteenth of a 60 Hz frame (below 1
// is within budget); the heavy levels also report how many combinations of values there are, so
// the growth with the number of denominators is visible.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/core/LevelManager.hpp"
#include "game/core/LevelTable.hpp"
#include "game/core/LevelTables.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0 / 16.0;

// Every shipped table, in LevelTables::kShipped order.
std::vector<LevelTable> shippedTables() {
    host::headless::HeadlessHost hh;
    std::vector<LevelTable> tables;
    for (const auto& shipped : LevelTables::kShipped) {
        std::string error;
        tables.push_back(LevelTable::Parse(hh.host().resources().loadText(shipped.resource).value_or(""), error)
                             .value_or(LevelTable{}));
    }
    return tables;
}

void reportBudget(benchmark::State& state) {
    state.counters["budget"] =
        benchmark::Counter(kBudgetSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void runLevel(benchmark::State& state, const LevelManager::Level& level) {
    std::size_t sets = 0;
    for (auto _ : state) {
        auto built = LevelManager::ComputeSets(level);
        sets = built.size();
        benchmark::DoNotOptimize(built);
    }
    state.counters["sets"] = static_cast<double>(sets);
    reportBudget(state);
}

// Four machines, Hard, goal 2, with the first N of six denominators (12 is beyond the sliders).
void BM_HeavyLevel(benchmark::State& state) {
    static const int kDens[] = {2, 3, 4, 6, 8, 12};
    LevelManager::Level level;
    level.NumberOfMachines = 4;
    level.goal = {2, 1};
    level.Difficulty = LevelManager::DifficultyLevel::Hard;
    for (int i = 0; i < state.range(0); ++i) level.LevelFractions.push_back({1, kDens[i]});

    LevelManager scratch;
    scratch.GetEquivalentFractions(scratch.GetIreducibleFractions(level.LevelFractions));
    std::vector<float> keys;
    for (const auto& entry : scratch.equivalentsFractionsDictionary) keys.push_back(entry.first);
    state.counters["combinations"] =
        static_cast<double>(LevelManager::GenerateCombinations(keys, level.NumberOfMachines).size());
    runLevel(state, level);
}
BENCHMARK(BM_HeavyLevel)->DenseRange(4, 6)->Unit(benchmark::kMillisecond);

// Legend, four machines and a unit fraction of each slider denominator: the heaviest levels.
LevelManager::Level allDenominators(LevelManager::Fraction goal) {
    LevelManager::Level level;
    level.NumberOfMachines = 4;
    level.goal = goal;
    level.timePerOrder = 100;
    level.Difficulty = LevelManager::DifficultyLevel::Legend;
    for (const int den : {1, 2, 3, 4, 6, 8}) level.LevelFractions.push_back({1, den});
    return level;
}

LevelTable tableOf(const LevelManager::Level& level) {
    LevelTable table;
    table.level.assign(LevelTable::kLevelEntries, level);
    table.starRating = {0, 10, 20, 30};
    return table;
}

// The level the validator accepts with the most sets (652): all denominators with a 3 L goal.
// Found by building every accepted level (each slider denominator absent or with any numerator,
// three or four machines, every difficulty, every goal in 24ths a glass holds); the order of the
// fractions changes its time by less than the noise.
void BM_WorstAcceptedLevel(benchmark::State& state) {
    const LevelManager::Level level = allDenominators({3, 1});
    LevelTable table = tableOf(level);
    table.variableGoal = {level.goal};
    if (!LevelTable::Validate(table).empty()) state.SkipWithError("the level is refused");
    runLevel(state, level);
}
BENCHMARK(BM_WorstAcceptedLevel)->Unit(benchmark::kMillisecond);

// The heaviest table the validator accepts: every level with all denominators, and every
// variable goal in 24ths of a litre that gives enough sets, each also written a second way.
// "budget" as above, for judging the whole table once.
void BM_ValidateWorstAcceptedTable(benchmark::State& state) {
    const LevelManager::Level level = allDenominators({2, 1});
    LevelTable table = tableOf(level);
    for (int k = 25; k <= 72; ++k) {
        LevelManager::Level variable = level;
        variable.goal = {k, 24};
        if (LevelManager::ComputeSets(variable).size() < static_cast<std::size_t>(LevelTable::kMinimumSets)) continue;
        table.variableGoal.push_back({k, 24});
        table.variableGoal.push_back({2 * k, 48});
    }
    std::size_t faults = 0;
    for (auto _ : state) faults = LevelTable::Validate(table).size();
    if (faults != 0) state.SkipWithError("the table was refused");
    state.counters["goals"] = static_cast<double>(table.variableGoal.size());
    reportBudget(state);
}
BENCHMARK(BM_ValidateWorstAcceptedTable)->Unit(benchmark::kMillisecond);

// Each level and each variable goal of every shipped table, registered once the tables are read.
void registerShippedLevels() {
    const auto tables = shippedTables();
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const std::string name(LevelTables::kShipped[t].name);
        const LevelTable& table = tables[t];
        for (std::size_t i = 0; i + 1 < table.level.size(); ++i)
            benchmark::RegisterBenchmark(("BM_ShippedLevel/" + name + "/" + std::to_string(i + 1)).c_str(),
                                         [level = table.level[i]](benchmark::State& state) { runLevel(state, level); });
        if (table.level.size() != static_cast<std::size_t>(LevelTable::kLevelEntries)) continue;
        for (const auto& goal : table.variableGoal) {
            LevelManager::Level level = table.level.back();
            level.goal = goal;
            benchmark::RegisterBenchmark(
                ("BM_VariableGoal/" + name + "/" + std::to_string(goal.num) + "_" + std::to_string(goal.den)).c_str(),
                [level](benchmark::State& state) { runLevel(state, level); });
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerShippedLevels();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
