#pragma once
// The level catalogue: every set of machine fractions that adds up exactly to the level's goal.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Generator.hpp"

class LevelManager : public host::Component {
public:
    struct Fraction {
        int num = 0;
        int den = 1;
        bool operator==(const Fraction&) const = default;
    };

    enum class DifficultyLevel { Easy = 0, Medium = 1, Hard = 2, Legend = 3 };

    struct Level {
        int NumberOfMachines = 3;
        std::vector<Fraction> LevelFractions;
        Fraction goal{1, 1};
        int timePerOrder = 0;
        DifficultyLevel Difficulty = DifficultyLevel::Easy;
    };

    // Callback types of the two events (no arguments).
    using FractionSelection = void();
    using ChangeTimePerLevel = void();

    inline static host::Event<> OnFractionSelection;
    inline static host::Event<> changeTimePerLevel;

    // Scene data.
    std::vector<Level> level;
    std::vector<Fraction> variableGoal;

    int randomGoal = 0;
    int totalGoals = 0;
    int timePerLevel = 0;
    // Keys kept in insertion order; a key is never inserted twice.
    std::vector<std::pair<float, std::vector<Fraction>>> equivalentsFractionsDictionary;
    std::vector<int> listDen;
    std::vector<std::vector<Fraction>> list_cmbs;
    int n_elements = 1;

    inline static LevelManager* instance = nullptr;
    inline static int currentLevel = 0;
    inline static std::vector<std::vector<Fraction>> selectedFractionsList;
    inline static int _timeOrder = 0;
    inline static float goalValue = 0.0f;
    inline static int n_machines = 0;

    static LevelManager* Instance() { return instance; }
    void RandomGoal(int value) { randomGoal = value; }
    int TotalGoals() {
        totalGoals = static_cast<int>(variableGoal.size());
        return totalGoals;
    }
    void TimePerLevel(int value) { timePerLevel = value; }

    // The two steps, also run (in this order) by GameManager::OnRestartLevel.
    void CreationStep();
    void FirstFrameStep();

    // Refills selectedFractionsList for the current level when its sets have run out, so an
    // order can always be drawn. Raises no event. Does nothing without an instance.
    static void RebuildSets();

    std::vector<Fraction> GetIreducibleFractions(const std::vector<Fraction>& InitialFractions);
    void GetEquivalentFractions(const std::vector<Fraction>& FractList);
    template <class T>
    static std::vector<std::vector<T>> GenerateCombinations(std::vector<T> combinationList, int k);
    static host::Generator<std::vector<int>> GetPermutations(std::vector<int> items, int count);
    static int MaxCommonDen(int num, int den);

    // Pure computation of a level's sets (no class-wide state touched), for validation and tools.
    // The order is part of the game: combinations of values as GenerateCombinations gives them,
    // each one's equivalents as CartesianProduct does, each set once per GetPermutations choice of
    // denominators it fits.
    static std::vector<std::vector<Fraction>> ComputeSets(const Level& L);

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void ComputeInto(const Level& L, float goal, std::vector<std::vector<Fraction>>& out);
    const std::vector<Fraction>* EquivalentsOf(float key) const;

    const Level* computing_ = nullptr;  // the level whose sets are being built
};

// Every multiset of k elements, in lexicographic order of positions, as the recursion "the first
// element with one fewer, then the rest with as many" gives them; built in place, without it.
template <class T>
std::vector<std::vector<T>> LevelManager::GenerateCombinations(std::vector<T> combinationList, int k) {
    std::vector<std::vector<T>> result;
    if (k == 0) {
        result.emplace_back();
        return result;
    }
    const std::size_t n = combinationList.size();
    if (n == 0 || k < 0) return result;
    const auto size = static_cast<std::size_t>(k);
    std::vector<std::size_t> at(size, 0);  // positions of the combination, never decreasing
    for (;;) {
        std::vector<T>& c = result.emplace_back();
        c.reserve(size);
        for (const std::size_t i : at) c.push_back(combinationList[i]);
        std::size_t grow = size;  // the last position that can still move on, plus one
        while (grow > 0 && at[grow - 1] == n - 1) --grow;
        if (grow == 0) return result;
        const std::size_t next = at[grow - 1] + 1;
        std::fill(at.begin() + static_cast<std::ptrdiff_t>(grow - 1), at.end(), next);
    }
}
