#include "game/core/LevelTable.hpp"

#include <algorithm>
#include <boost/json.hpp>
#include <cstddef>
#include <exception>

#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"

namespace json = boost::json;

namespace {

using Fraction = LevelManager::Fraction;
using Level = LevelManager::Level;

std::string text(const Fraction& f) { return std::to_string(f.num) + "/" + std::to_string(f.den); }

Fraction readFraction(const json::value& v) {
    const auto& o = v.as_object();
    return {json::value_to<int>(o.at("num")), json::value_to<int>(o.at("den"))};
}

std::vector<Fraction> readFractions(const json::value& v) {
    std::vector<Fraction> out;
    for (const auto& f : v.as_array()) out.push_back(readFraction(f));
    return out;
}

LevelManager::DifficultyLevel readDifficulty(const json::value& v) {
    const std::string_view name = v.as_string();
    if (name == "Easy") return LevelManager::DifficultyLevel::Easy;
    if (name == "Medium") return LevelManager::DifficultyLevel::Medium;
    if (name == "Hard") return LevelManager::DifficultyLevel::Hard;
    if (name == "Legend") return LevelManager::DifficultyLevel::Legend;
    throw std::invalid_argument("unknown Difficulty \"" + std::string(name) + "\"");
}

// Faults of one level with its goal; `name` says which level (and variable goal) it is.
void checkLevel(const Level& L, const std::string& name, std::vector<std::string>& faults) {
    const auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
    if (L.NumberOfMachines != 3 && L.NumberOfMachines != 4) {
        fault("NumberOfMachines is " + std::to_string(L.NumberOfMachines) + ", not 3 or 4");
        return;
    }
    if (L.LevelFractions.empty()) {
        fault("LevelFractions is empty");
        return;
    }
    for (const Fraction& f : L.LevelFractions) {
        if (f.den <= 0 || f.num <= 0 || f.num > f.den) {
            fault("the fraction " + text(f) + " is not a positive amount of at most one litre");
            return;
        }
    }
    if (L.goal.den <= 0 || L.goal.num <= 0) {
        fault("the goal " + text(L.goal) + " is not a positive amount");
        return;
    }
    const float goal = static_cast<float>(L.goal.num) / static_cast<float>(L.goal.den);
    if (!(goal == 1.0f || (goal > 1.0f && goal <= 3.0f))) {
        fault("the goal " + text(L.goal) + " fits no glass (1 litre, or above 1 up to 3)");
        return;
    }
    LevelManager scratch;
    const auto irreducible = scratch.GetIreducibleFractions(L.LevelFractions);
    for (std::size_t i = 0; i < irreducible.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Fraction& a = irreducible[i];
            const Fraction& b = irreducible[j];
            if (static_cast<float>(a.num) / static_cast<float>(a.den) ==
                static_cast<float>(b.num) / static_cast<float>(b.den)) {
                fault("the value " + text(a) + " comes out twice among the irreducible fractions");
                return;
            }
        }
    }
    const auto sets = LevelManager::ComputeSets(L);
    for (const auto& set : sets) {
        for (const Fraction& f : set) {
            if (!LevelTable::SliderCanSet(f)) {
                fault("the amount " + text(f) + " of a set cannot be set on a slider");
                return;
            }
        }
    }
    if (sets.size() < static_cast<std::size_t>(LevelTable::kMinimumSets))
        fault("yields " + std::to_string(sets.size()) + " sets, fewer than " + std::to_string(LevelTable::kMinimumSets));
}

}  // namespace

bool LevelTable::SliderCanSet(const Fraction& amount) {
    static constexpr int kDens[] = {1, 2, 3, 4, 6, 8};
    if (std::find(std::begin(kDens), std::end(kDens), amount.den) == std::end(kDens)) return false;
    return amount.num >= 0 && amount.num <= amount.den;
}

std::optional<LevelTable> LevelTable::Parse(std::string_view jsonText, std::string& error) {
    try {
        const json::value root = json::parse(jsonText);
        const auto& o = root.as_object();
        LevelTable table;
        for (const auto& entry : o.at("level").as_array()) {
            const auto& e = entry.as_object();
            Level L;
            L.NumberOfMachines = json::value_to<int>(e.at("NumberOfMachines"));
            L.LevelFractions = readFractions(e.at("LevelFractions"));
            L.goal = readFraction(e.at("goal"));
            L.timePerOrder = json::value_to<int>(e.at("timePerOrder"));
            L.Difficulty = readDifficulty(e.at("Difficulty"));
            table.level.push_back(std::move(L));
        }
        table.variableGoal = readFractions(o.at("variableGoal"));
        for (const auto& r : o.at("starRating").as_array()) table.starRating.push_back(json::value_to<int>(r));
        table.timePerLevel = json::value_to<int>(o.at("timePerLevel"));
        return table;
    } catch (const std::exception& e) {
        error = std::string("levels.json cannot be read: ") + e.what();
        return std::nullopt;
    }
}

std::vector<std::string> LevelTable::Validate(const LevelTable& table) {
    std::vector<std::string> faults;
    if (table.level.size() != static_cast<std::size_t>(kLevelEntries))
        faults.push_back("the table has " + std::to_string(table.level.size()) + " level entries, not " +
                         std::to_string(kLevelEntries));
    if (table.starRating.size() != static_cast<std::size_t>(kStarRatingEntries))
        faults.push_back("starRating has " + std::to_string(table.starRating.size()) + " entries, not " +
                         std::to_string(kStarRatingEntries));
    if (table.timePerLevel < 20) faults.push_back("timePerLevel " + std::to_string(table.timePerLevel) + " is too short for a clock");
    for (std::size_t i = 0; i < table.level.size() && i < static_cast<std::size_t>(kLevelEntries - 1); ++i) {
        if (table.level[i].timePerOrder < 20)
            faults.push_back("level " + std::to_string(i + 1) + ": timePerOrder " +
                             std::to_string(table.level[i].timePerOrder) + " is too short for a clock");
        checkLevel(table.level[i], "level " + std::to_string(i + 1), faults);
    }
    if (table.variableGoal.empty()) faults.push_back("variableGoal is empty");
    if (table.level.size() >= static_cast<std::size_t>(kLevelEntries)) {
        Level variable = table.level[static_cast<std::size_t>(kLevelEntries - 1)];
        for (const Fraction& g : table.variableGoal) {
            variable.goal = g;
            checkLevel(variable, "level 6 with variable goal " + text(g), faults);
        }
    }
    return faults;
}

std::optional<LevelTable> LevelTable::Load(host::Host& host) {
    const auto textOf = host.resources().loadText(kResource);
    if (!textOf) {
        host.log().error("levels.json is missing");
        return std::nullopt;
    }
    std::string error;
    auto table = Parse(*textOf, error);
    if (!table) {
        host.log().error(error);
        return std::nullopt;
    }
    const auto faults = Validate(*table);
    for (const auto& f : faults) host.log().error("levels.json refused: " + f);
    if (!faults.empty()) return std::nullopt;
    return table;
}
