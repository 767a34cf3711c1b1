/*
 * Reads the level table once at construction and reduces each level to a single family, judged by
 * the denominators of its fractions. Lookups then only index that list, and the static functions
 * turn a family into its machine name or text key. A table that cannot be read or holds no level
 * throws, so a constructed object has at least one entry, which the lookup relies on.
 */
#include "service/LevelFamilies.hpp"

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace service {

namespace {

bool within(const std::vector<std::int64_t>& denominators, std::initializer_list<std::int64_t> family) {
    return std::all_of(denominators.begin(), denominators.end(),
                       [&](std::int64_t d) { return std::find(family.begin(), family.end(), d) != family.end(); });
}

// In the order of Family.
struct Names {
    std::string_view name;
    std::string_view textKey;
};
// Indexed by the enum's value, so a new or moved family must change here too.
constexpr Names kNames[] = {{"eighths", "family_eighths"}, {"sixths", "family_sixths"}, {"mixed", "family_mixed"}};

}  // namespace

LevelFamilies::LevelFamilies(const std::filesystem::path& levelTable) {
    std::ifstream in(levelTable, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the level table " + levelTable.string());
    std::ostringstream text;
    text << in.rdbuf();
    try {
        const boost::json::value table = boost::json::parse(text.str());
        for (const boost::json::value& level : table.at("level").as_array()) {
            std::vector<std::int64_t> denominators;
            for (const boost::json::value& fraction : level.at("LevelFractions").as_array())
                denominators.push_back(fraction.at("den").to_number<std::int64_t>());
            // Eighths is tested first: a level with halves alone fits both lists and counts as
            // Eighths, as does one with no fractions. Denominators 2 and 3 give Sixths, 4 and 3
            // give Mixed.
            families_.push_back(within(denominators, {2, 4, 8})   ? Family::Eighths
                                : within(denominators, {2, 3, 6}) ? Family::Sixths
                                                                  : Family::Mixed);
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("the level table " + levelTable.string() + " cannot be read: " + e.what());
    }
    if (families_.empty()) throw std::runtime_error("the level table " + levelTable.string() + " has no level");
}

LevelFamilies::Family LevelFamilies::of(std::int64_t level) const {
    // Levels count from 1: in a table of 10, level 12 gives index 9, and 0 or less gives index 0.
    const auto entry = std::clamp<std::int64_t>(level, 1, static_cast<std::int64_t>(families_.size())) - 1;
    return families_[static_cast<std::size_t>(entry)];
}

std::string_view LevelFamilies::name(Family family) { return kNames[static_cast<std::size_t>(family)].name; }

std::string_view LevelFamilies::textKey(Family family) { return kNames[static_cast<std::size_t>(family)].textKey; }

}  // namespace service
