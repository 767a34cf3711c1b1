/*
 * Listens for the tutorial's customerLeave event while enabled, and answers by hiding the order
 * button, swapping in the angry picture and setting the animator's "Exit" flag.
 */
#include "game/flow/CustomerTutorial.hpp"

#include "game/flow/GamePlayTutorial.hpp"
#include "host/Animator.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"

void CustomerTutorial::onEnable() {
    join(GamePlayTutorial::customerLeave, [this] { CustomersLeave(); });
}

void CustomerTutorial::onDisable() { leaveAll(); }

// Without a customer both pieces are null, and CustomersLeave skips them.
void CustomerTutorial::onStart() {
    anim = customer ? customer->get<host::Animator>() : nullptr;
    angry = customer ? customer->get<host::Image>() : nullptr;
}

void CustomerTutorial::CustomersLeave() {
    if (buttonCustomer) buttonCustomer->setActive(false);
    if (angry) angry->setSprite(angryCustomer);
    if (anim) anim->setBool("Exit", true);
}
