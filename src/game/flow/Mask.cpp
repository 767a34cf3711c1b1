/*
 * Finds the animation and sprite renderer on its own element at start, then shows, hides or
 * animates the overlay, skipping whichever is missing.
 */
#include "game/flow/Mask.hpp"

#include "host/Animation.hpp"
#include "host/Element.hpp"
#include "host/SpriteRenderer.hpp"

void Mask::onStart() {
    anim = element().get<host::Animation>();
    sprite = element().get<host::SpriteRenderer>();
}

void Mask::MaskSwitch(bool value) {
    maskSwitch = value;
    if (sprite) sprite->setEnabled(value);
}

void Mask::ActivateAnimationOfMask() {
    if (sprite) sprite->setEnabled(true);
    if (anim) anim->play("mask");
}
