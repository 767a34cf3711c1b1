/*
 * Picks the glass from goalValue once, in onStart: a goal of 1.5 shows glass2L, while 0.5 matches
 * no range and shows none.
 */
#include "game/core/DispatcherController.hpp"

#include "game/core/LevelManager.hpp"
#include "host/Element.hpp"

void DispatcherController::onStart() {
    const float goal = LevelManager::goalValue;
    host::Element* glass = nullptr;
    if (goal == 1.0f)
        glass = glass1L;
    else if (goal > 1.0f && goal <= 2.0f)
        glass = glass2L;
    else if (goal > 2.0f && goal <= 3.0f)
        glass = glass3L;
    if (glass) glass->setActive(true);
}
