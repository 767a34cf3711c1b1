/*
 * Writes the held amount to the text element, or empties it.
 */
#include "game/core/Marquee.hpp"

#include "host/Text.hpp"

void Marquee::showAmount() {
    if (marquee) marquee->setText(amount);
}

void Marquee::hideAmount() {
    if (marquee) marquee->setText("");
}
