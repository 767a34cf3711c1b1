#pragma once
// A level table (assets/levels*.json, or a teacher's file): the six level entries, the variable
// goals, the star bonus and the first time per customer of the variable-goal level. Refused when
// it breaks the rules the catalogue relies on, with a message naming the level and the fault.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelManager.hpp"

class LevelTable {
public:
    static constexpr int kLevelEntries = 6;
    static constexpr int kStarRatingEntries = 4;
    static constexpr int kMinimumSets = 3;
    static constexpr int kLargestDenominator = 8;

    std::vector<LevelManager::Level> level;
    std::vector<LevelManager::Fraction> variableGoal;
    std::vector<int> starRating;
    int timePerLevel = 240;

    // Reads the JSON text; nullopt with `error` set when it cannot be read as a table.
    static std::optional<LevelTable> Parse(std::string_view json, std::string& error);
    // Every fault of the table, one message each; empty when the table is sound.
    static std::vector<std::string> Validate(const LevelTable& table);

    // Slider grids: sixths and eighths, so these denominators and their divisors (1, 2, 3, 4, 6, 8).
    static bool SliderCanSet(const LevelManager::Fraction& amount);
};
