// The level table: read, then checked. A table the checks pass has its entries; one that
// cannot be read says why. Mostly a search for faults of the reader and the checks themselves
// (the checks build every level's sets).

#include "FuzzSupport.hpp"
#include "game/core/LevelTable.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    std::string error;
    const auto table = LevelTable::Parse(input, error);
    fuzz::expect(table.has_value() == error.empty(), "a table refused without a reason, or read with one", input);
    if (!table || !LevelTable::Validate(*table).empty()) return 0;
    fuzz::expect(table->level.size() == static_cast<std::size_t>(LevelTable::kLevelEntries) &&
                     table->starRating.size() == static_cast<std::size_t>(LevelTable::kStarRatingEntries) &&
                     !table->variableGoal.empty(),
                 "a sound table lacks entries", input);
    return 0;
}
