/*
 * Reads a level table from JSON and judges whether it can be played, in two separate passes. Parse
 * checks only form and types, and stops at the first problem with one error text. Validate takes a
 * parsed table and gathers the faults of its contents. For each level it goes from cheap to
 * costly: the shape of the fractions, then the goal, then the count of sets from
 * LevelManager::ComputeSets, which runs only once the first two have passed.
 */
#include "game/core/LevelTable.hpp"

#include <algorithm>
#include <array>
#include <boost/json.hpp>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace json = boost::json;

namespace {

using Fraction = LevelManager::Fraction;
using Level = LevelManager::Level;

std::string text(const Fraction& f) { return std::to_string(f.num) + "/" + std::to_string(f.den); }

// A member the table must have, refused by name when it is missing.
const json::value& member(const json::value& v, std::string_view name) {
    // as_object throws when `v` is not an object; Parse turns that into its error text like the
    // other failures.
    const json::value* found = v.as_object().if_contains(name);
    if (!found) throw std::invalid_argument("\"" + std::string(name) + "\" is missing");
    return *found;
}

int readInt(const json::value& v, std::string_view name) {
    // Only a failed conversion is reworded here. The std::invalid_argument that `member` throws
    // for a missing name is not a system_error, so it passes through with its own message.
    try {
        return json::value_to<int>(member(v, name));
    } catch (const boost::system::system_error&) {
        throw std::invalid_argument("\"" + std::string(name) + "\" is not a whole number");
    }
}

// Braced initialisers are evaluated left to right, so with both members missing it is "num" that
// is reported.
Fraction readFraction(const json::value& v) { return {readInt(v, "num"), readInt(v, "den")}; }

std::vector<Fraction> readFractions(const json::value& v) {
    std::vector<Fraction> out;
    for (const auto& f : v.as_array()) out.push_back(readFraction(f));
    return out;
}

LevelManager::DifficultyLevel readDifficulty(const json::value& v) {
    // The names must match exactly, capitals included: "easy" is refused.
    const std::string_view name = v.as_string();
    if (name == "Easy") return LevelManager::DifficultyLevel::Easy;
    if (name == "Medium") return LevelManager::DifficultyLevel::Medium;
    if (name == "Hard") return LevelManager::DifficultyLevel::Hard;
    if (name == "Legend") return LevelManager::DifficultyLevel::Legend;
    throw std::invalid_argument("unknown Difficulty \"" + std::string(name) + "\"");
}

// A level's faults that do not depend on its goal. Checked before anything is computed: what
// passes has at most one fraction per slider denominator, so the catalogue stays small.
std::optional<std::string> shapeFault(const Level& L) {
    if (L.NumberOfMachines != 3 && L.NumberOfMachines != 4)
        return "NumberOfMachines is " + std::to_string(L.NumberOfMachines) + ", not 3 or 4";
    if (L.LevelFractions.empty()) return "LevelFractions is empty";
    // After this loop each fraction lies above 0 and at most at 1, and its denominator is one the
    // sliders know. The sign test comes first, so a zero or negative denominator gets the message
    // about the amount.
    for (const Fraction& f : L.LevelFractions) {
        if (f.den <= 0 || f.num <= 0 || f.num > f.den)
            return "the fraction " + text(f) + " is not a positive amount of at most one litre";
        if (!LevelTable::SliderCanSet(f)) return "the amount " + text(f) + " cannot be set on a slider";
    }
    LevelManager scratch;
    const auto irreducible = scratch.GetIreducibleFractions(L.LevelFractions);
    // Each pair is compared once, by value and not by numerator and denominator, so 1/2 and 2/4
    // would count as the same.
    for (std::size_t i = 0; i < irreducible.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            const Fraction& a = irreducible[i];
            const Fraction& b = irreducible[j];
            if (static_cast<float>(a.num) / static_cast<float>(a.den) ==
                static_cast<float>(b.num) / static_cast<float>(b.den))
                return "the value " + text(a) + " comes out twice among the irreducible fractions";
        }
    }
    // Each repeat of a denominator multiplies the denominator choices every set is tried against.
    std::array<const Fraction*, LevelTable::kLargestDenominator + 1> byDen{};
    // The slider check above has limited `den` to 1 to 8, which keeps the index inside the array.
    // 1/4 and 3/4 are refused here, since the second finds the slot of 4 taken. The pointers refer
    // into `L.LevelFractions`, which outlives them.
    for (const Fraction& f : L.LevelFractions) {
        const Fraction*& first = byDen[static_cast<std::size_t>(f.den)];
        if (first)
            return "the fractions " + text(*first) + " and " + text(f) + " share the denominator " +
                   std::to_string(f.den);
        first = &f;
    }
    return std::nullopt;
}

// Works through sign, size and divisibility in that order, so the divisions never meet a zero
// denominator. For 5/4, 5 * 24 = 120 divides by 4 and the goal passes; for 7/5, 168 leaves 3 and
// it is refused. The product is taken in 64 bits so that a large numerator from a file cannot
// overflow.
std::optional<std::string> goalFault(const Fraction& goal) {
    if (goal.den <= 0 || goal.num <= 0) return "the goal " + text(goal) + " is not a positive amount";
    const float value = static_cast<float>(goal.num) / static_cast<float>(goal.den);
    if (!(value == 1.0f || (value > 1.0f && value <= 3.0f)))
        return "the goal " + text(goal) + " fits no glass (1 litre, or above 1 up to 3)";
    // Sixths and eighths only ever add up to whole 24ths.
    if (std::int64_t{goal.num} * 24 % goal.den != 0)
        return "the goal " + text(goal) + " is no sum of sixths and eighths";
    return std::nullopt;
}

// Sets found per goal value for one level, so goals of equal value are computed once.
using SetCounts = std::vector<std::pair<float, std::size_t>>;

// The first fault of a level with its goal; `shape` is shapeFault of the level.
std::optional<std::string> levelFault(const Level& L, const std::optional<std::string>& shape, SetCounts& known) {
    // The shape must be settled before the goal is used: ComputeSets below may only see a level
    // whose fractions have passed.
    if (shape) return shape;
    if (auto fault = goalFault(L.goal)) return fault;
    // The quotient is the key, so 3/2 and 6/4 both look up 1.5 and share one count.
    const float goal = static_cast<float>(L.goal.num) / static_cast<float>(L.goal.den);
    auto it = std::find_if(known.begin(), known.end(), [&](const auto& entry) { return entry.first == goal; });
    // insert returns the position of the new entry, so `it` is valid below even when the vector
    // has moved its storage.
    if (it == known.end()) it = known.insert(known.end(), {goal, LevelManager::ComputeSets(L).size()});
    if (it->second < static_cast<std::size_t>(LevelTable::kMinimumSets))
        return "yields " + std::to_string(it->second) + " sets, fewer than " + std::to_string(LevelTable::kMinimumSets);
    return std::nullopt;
}

}  // namespace

// Zero passes here, as a slider may stand at nothing; shapeFault refuses it separately for a
// level's fractions. 3/8 can be set, 3/5 cannot for its denominator, and 9/8 is more than a full
// litre.
bool LevelTable::SliderCanSet(const Fraction& amount) {
    static constexpr int kDens[] = {1, 2, 3, 4, 6, kLargestDenominator};
    if (std::find(std::begin(kDens), std::end(kDens), amount.den) == std::end(kDens)) return false;
    return amount.num >= 0 && amount.num <= amount.den;
}

std::optional<LevelTable> LevelTable::Parse(std::string_view jsonText, std::string& error) {
    // Declared outside the try block because the handler puts it into the message.
    std::string where;  // the level being read, so a teacher finds the fault
    try {
        boost::system::error_code parseError;
        const json::value root = json::parse(jsonText, parseError);
        if (parseError) throw std::invalid_argument("it is not JSON (" + parseError.message() + ")");
        if (!root.is_object()) throw std::invalid_argument("it is not a JSON object");
        LevelTable table;
        int number = 0;
        // The number of entries is not checked here but in Validate. `where` is set before an
        // entry is read, so a third entry without its time gives: the table cannot be read: level
        // 3: "timePerOrder" is missing.
        for (const auto& entry : member(root, "level").as_array()) {
            where = "level " + std::to_string(++number) + ": ";
            Level L;
            L.NumberOfMachines = readInt(entry, "NumberOfMachines");
            L.LevelFractions = readFractions(member(entry, "LevelFractions"));
            L.goal = readFraction(member(entry, "goal"));
            L.timePerOrder = readInt(entry, "timePerOrder");
            L.Difficulty = readDifficulty(member(entry, "Difficulty"));
            table.level.push_back(std::move(L));
        }
        where.clear();
        // `where` is empty again by now, so a fault in the members that follow is not blamed on
        // the last level. `timePerLevel` must be present too: the default in the class does not
        // stand in for a missing member.
        table.variableGoal = readFractions(member(root, "variableGoal"));
        for (const auto& r : member(root, "starRating").as_array()) table.starRating.push_back(json::value_to<int>(r));
        table.timePerLevel = readInt(root, "timePerLevel");
        return table;
    } catch (const std::exception& e) {
        // The exceptions of Boost.JSON and the std::invalid_argument thrown above both derive from
        // std::exception, so each ends as a message and not as a throw to the caller.
        error = "the table cannot be read: " + where + e.what();
        return std::nullopt;
    }
}

// Does not stop at a fault, so one run can report several; a single level still gives only the
// first fault of its shape, goal and sets.
std::vector<std::string> LevelTable::Validate(const LevelTable& table) {
    std::vector<std::string> faults;
    if (table.level.size() != static_cast<std::size_t>(kLevelEntries))
        faults.push_back("the table has " + std::to_string(table.level.size()) + " level entries, not " +
                         std::to_string(kLevelEntries));
    if (table.starRating.size() != static_cast<std::size_t>(kStarRatingEntries))
        faults.push_back("starRating has " + std::to_string(table.starRating.size()) + " entries, not " +
                         std::to_string(kStarRatingEntries));
    if (table.timePerLevel < 20)
        faults.push_back("timePerLevel " + std::to_string(table.timePerLevel) + " is too short for a clock");
    // Covers the first five entries, or fewer in a short table. The sixth is left to the block
    // below, since it is played with the variable goals and not with its own.
    for (std::size_t i = 0; i < table.level.size() && i < static_cast<std::size_t>(kLevelEntries - 1); ++i) {
        const Level& L = table.level[i];
        const std::string name = "level " + std::to_string(i + 1);
        if (L.timePerOrder < 20)
            faults.push_back(name + ": timePerOrder " + std::to_string(L.timePerOrder) + " is too short for a clock");
        // A new cache for each level, because the counts depend on the level's fractions as well
        // as on the goal.
        SetCounts known;
        if (const auto fault = levelFault(L, shapeFault(L), known)) faults.push_back(name + ": " + *fault);
    }
    if (table.variableGoal.empty()) faults.push_back("variableGoal is empty");
    if (table.level.size() >= static_cast<std::size_t>(kLevelEntries)) {
        // A copy, so that the goals can be put in one after the other without touching the table
        // under test.
        Level variable = table.level[static_cast<std::size_t>(kLevelEntries - 1)];
        // The goal plays no part in the shape, so one result serves all the variable goals.
        const auto shape = shapeFault(variable);
        // Shared by the whole loop, which is where it saves work: variable goals of equal value
        // run ComputeSets once.
        SetCounts known;
        for (const Fraction& g : table.variableGoal) {
            variable.goal = g;
            if (const auto fault = levelFault(variable, shape, known))
                faults.push_back("level 6 with variable goal " + text(g) + ": " + *fault);
        }
    }
    return faults;
}
