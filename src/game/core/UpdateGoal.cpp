/*
 * Writes its labels once, at start, with the element's tag deciding which. An "Orders" element
 * gets the current set's fractions; other elements get the goal amount looked up in their own
 * table, and "Goal" adds the translated word.
 */
#include "game/core/UpdateGoal.hpp"

#include <cstddef>
#include <string>

#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "host/Element.hpp"
#include "host/Text.hpp"

void UpdateGoal::onStart() {
    const bool isOrders = element().compareTag("Orders");
    if (!isOrders && goal) {
        for (const Fraction& row : fraction) {
            // The match is exact, so a table without the very same float leaves the label's text
            // as it was.
            if (row.numDecimal == LevelManager::goalValue) {
                goal->setText(row.numFraction + "L");
                break;
            }
        }
    }
    if (element().compareTag("Goal") && txtGoal) txtGoal->setText(GameManager::Language.Goal);
    if (!isOrders) return;
    const auto setIndex = static_cast<std::size_t>(GameManager::index);
    if (GameManager::index < 0 || setIndex >= LevelManager::selectedFractionsList.size()) return;
    const auto& set = LevelManager::selectedFractionsList[setIndex];
    for (int i = 0; i < LevelManager::n_machines; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= orders.size() || !orders[at]) continue;
        // Tested before the set's size, so the question mark needs no fraction behind it.
        if (i == GameManager::unknown)
            orders[at]->setText("?");
        else if (at < set.size())
            orders[at]->setText(std::to_string(set[at].num) + "/" + std::to_string(set[at].den));
    }
}
