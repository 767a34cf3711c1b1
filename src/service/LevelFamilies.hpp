#pragma once
// Which family of fractions each of the game's levels plays, read from the game's level table
// (assets/levels.json: "level", each with its "LevelFractions"): halves, quarters and eighths,
// or thirds and sixths, or a mix of both. Levels past the table's end play its last entry, as
// the game's variable goals do.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace service {

class LevelFamilies {
public:
    enum class Family { Eighths, Sixths, Mixed };
    static constexpr Family kFamilies[] = {Family::Eighths, Family::Sixths, Family::Mixed};

    // Throws std::runtime_error for a file that is not such a table.
    explicit LevelFamilies(const std::filesystem::path& levelTable);

    Family of(std::int64_t level) const;
    // Its name for machines ("eighths"), and the key of its name among the pages' texts.
    static std::string_view name(Family family);
    static std::string_view textKey(Family family);

private:
    std::vector<Family> families_;
};

}  // namespace service
