/*
 * Drives three example clocks from two tutorial events: modifyTimer sets the first clock to three
 * quarters and reveals the other two, while timeOver shows the fail element and puts the three
 * clocks at fixed end readings.
 */
#include "game/flow/TimeTutorial.hpp"

#include "game/flow/GamePlayTutorial.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"

void TimeTutorial::onEnable() {
    join(GamePlayTutorial::modifyTimer, [this] { ModifyTimer(); });
    join(GamePlayTutorial::timeOver, [this] { TimeOver(); });
}

void TimeTutorial::onDisable() { leaveAll(); }

void TimeTutorial::SetClock(std::size_t n, float amount) {
    if (bar[n]) bar[n]->setLocalScale({amount, 1});
    if (face[n]) face[n]->setFillAmount(amount);
}

void TimeTutorial::ModifyTimer() {
    SetClock(0, 0.75f);
    if (clock2) clock2->setActive(true);
    if (clock3) clock3->setActive(true);
}

void TimeTutorial::TimeOver() {
    if (fail) fail->setActive(true);
    SetClock(0, 1.0f);
    SetClock(1, 0.85f);
    SetClock(2, 0.7f);
}
