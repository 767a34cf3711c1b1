/*
 * Keeps a copy of the level's set whose amounts match GameManager::order, and hands it out only
 * while it still does. onStart takes the copy, and Written compares it again on every call, so a
 * record left from a different order reads as none.
 */
#include "game/core/ServedOrder.hpp"

#include <cstddef>
#include <numeric>

#include "game/core/GameManager.hpp"

namespace {

// The set may be longer than the order, since only the order's entries are compared. The
// comparison is exact: 3/8 matches 0.375 and nothing near it.
bool sameAmounts(const std::vector<LevelManager::Fraction>& set, const std::vector<float>& order) {
    if (set.size() < order.size() || order.empty()) return false;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (static_cast<float>(set[i].num) / static_cast<float>(set[i].den) != order[i]) return false;
    return true;
}

}  // namespace

void ServedOrder::onStart() {
    const auto& sets = LevelManager::selectedFractionsList;
    const auto at = static_cast<std::size_t>(GameManager::index);
    written_ = GameManager::index >= 0 && at < sets.size() && sameAmounts(sets[at], GameManager::order)
                   ? sets[at]
                   : std::vector<LevelManager::Fraction>{};
}

std::vector<LevelManager::Fraction> ServedOrder::Written() {
    return sameAmounts(written_, GameManager::order) ? written_ : std::vector<LevelManager::Fraction>{};
}

int ServedOrder::WrittenParts() {
    const auto written = Written();
    if (written.empty()) return 0;
    int parts = 1;
    // 1/2 and 3/8 give 8. Written has already ensured a fraction for each entry of the order.
    for (std::size_t i = 0; i < GameManager::order.size(); ++i) parts = std::lcm(parts, written[i].den);
    return parts;
}
