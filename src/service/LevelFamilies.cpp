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
    const auto entry = std::clamp<std::int64_t>(level, 1, static_cast<std::int64_t>(families_.size())) - 1;
    return families_[static_cast<std::size_t>(entry)];
}

std::string_view LevelFamilies::textKey(Family family) {
    switch (family) {
        case Family::Eighths: return "family_eighths";
        case Family::Sixths: return "family_sixths";
        case Family::Mixed: break;
    }
    return "family_mixed";
}

}  // namespace service
