/*
 * Copies the look of the served customer's clock onto this screen's own images at the start and at
 * each update, so no state is kept here.
 */
#include "game/flow/SlidersClock.hpp"

#include "game/flow/Timer.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"

Timer* SlidersClock::Served(host::Host& host) {
    for (Timer* clock : host.findComponents<Timer>())
        if (clock->c && clock->activeClock) return clock;
    return nullptr;
}

void SlidersClock::onStart() { Copy(); }

void SlidersClock::onUpdate() { Copy(); }

// A missing Timer or clockFace hides the holder and returns before either is read.
void SlidersClock::Copy() {
    const Timer* served = Served(host());
    const bool shown = served && served->clockFace;
    if (clock) clock->setActive(shown);
    if (!shown) return;
    if (dial) {
        dial->setSprite(served->clockFace->sprite());
        dial->setColor(served->clockFace->color());
        dial->setFillAmount(served->clockFace->fillAmount());
    }
    if (face && served->face) face->setSprite(served->face->sprite());
}
