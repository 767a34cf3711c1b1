/*
 * Runs one customer's patience clock from broadcast events. UpdateTimer binds it to a customer and
 * starts it, TimeInterval advances it by one tick, and ReactivatedTimer settles the outcome from
 * the flags that DamperBarTime and WrongOrder set beforehand. onStart clears those flags,
 * UpdateTimer does not. A timeout, a wrong order or the end of the level leads to TimeOut, which
 * plays the leaving animation after a short wait.
 */
#include "game/flow/Timer.hpp"

#include <cstddef>
#include <string>

#include "game/core/CustomerButton.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/TimeController.hpp"
#include "host/Animation.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"

void Timer::onEnable() {
    join(TimeController::reactivatedTimer, [this] { ReactivatedTimer(); });
    join(TimeController::timeInterval, [this] { TimeInterval(); });
    join(TimeController::levelFinished, [this] { LevelFinished(); });
    join(CustomerButton::barTime, [this](int damper) { DamperBarTime(damper); });
    join(GameManager::WrongOrder, [this] { WrongOrder(); });
    join(TimeController::updateTimer,
         [this](int customerId, int timerId, int spriteId) { UpdateTimer(customerId, timerId, spriteId); });
}

void Timer::onDisable() { leaveAll(); }

void Timer::onStart() {
    timer = 0;
    c = false;
    f = false;
    w = false;
    g = false;
}

// Here the stored pointer is only tested for null, not followed; the element is looked up again by
// id, so a customer destroyed elsewhere gives null instead of a dangling access.
host::Element* Timer::liveCustomer() const {
    if (!customer) return nullptr;
    host::Element* e = host().elementById(customerElementId_);
    return e && !e->isDestroyed() ? e : nullptr;
}

const host::Sprite* Timer::look(const Looks& sprites) const {
    if (CustomerID < 0 || static_cast<std::size_t>(CustomerID) >= sprites.size()) return nullptr;
    const auto& ofCustomer = sprites[static_cast<std::size_t>(CustomerID)];
    if (SpriteID < 0 || static_cast<std::size_t>(SpriteID) >= ofCustomer.size()) return nullptr;
    return &ofCustomer[static_cast<std::size_t>(SpriteID)];
}

void Timer::setCustomerPicture(const Looks& looks) {
    if (!liveCustomer() || !imageCustomer) return;
    if (const host::Sprite* s = look(looks)) imageCustomer->setSprite(*s);
}

void Timer::show(host::Element* e) {
    if (e) e->setActive(true);
}

void Timer::UpdateTimer(int customer_id, int timer_id, int customerSprite_id) {
    if (timer_id != TimerID) return;
    CustomerID = customer_id;
    SpriteID = customerSprite_id;
    const std::string number = std::to_string(CustomerID);
    customer = host().findByTag("Customer" + number);
    customerElementId_ = customer ? customer->id() : 0;
    anim = customer ? customer->get<host::Animation>() : nullptr;
    imageCustomer = customer ? customer->get<host::Image>() : nullptr;
    if (anim) {
        anim->play("enter_customer" + number);
        anim->playQueued("idle_customer" + number);
    }
    setCustomerPicture(customerSprites);
    if (const host::Sprite* s = look(faces)) {
        if (face) face->setSprite(*s);
        if (clockFace) clockFace->setSprite(*s);
    }
    activeClock = true;
}

void Timer::TimeInterval() {
    if (!activeClock) return;
    if (bar) bar->setLocalScale({bar->localScale().x + kTickStep, 1});
    if (clockFace) clockFace->setFillAmount(clockFace->fillAmount() + kTickStep);
    ++timer;
    // Nineteen ticks of 0.05 bring a dial that began at 0 to 0.95; the bar gets no step beyond
    // these nineteen.
    if (timer != kPatienceTicks) return;
    setCustomerPicture(angryCustomers);
    show(fail);
    // One more step fills the dial exactly: an empty dial ends full with the patience.
    if (clockFace) clockFace->setFillAmount(clockFace->fillAmount() + kTickStep);
    f = true;
    activeClock = false;
    timeOut.raise();
    startTask(TimeOut());
}

void Timer::DamperBarTime(int damper) {
    if (damper == CustomerID && liveCustomer()) c = true;
}

// Not tied to a customer: the flag is set on whichever clocks are listening, and c decides in
// ReactivatedTimer which of them act on it.
void Timer::WrongOrder() { w = true; }

void Timer::LevelFinished() { startTask(TimeOut()); }

void Timer::ReactivatedTimer() {
    if (!liveCustomer()) return;
    if (anim) anim->playQueued("idle_customer" + std::to_string(CustomerID));
    if (!c) return;
    // g bars a customer already served from turning angry over a later wrong order, and f keeps
    // one who timed out from being marked as dispatched. With only c set, the dispatched mark
    // shows and the clock stops.
    if (w && !g) {
        setCustomerPicture(angryCustomers);
        show(fail);
        startTask(TimeOut());
    }
    if (!f && !w) {
        g = true;
        show(dispatched);
        activeClock = false;
    }
}

host::Task Timer::TimeOut() {
    co_await host::seconds(0.25f);
    // The customer may have been destroyed during the quarter second, so the check has to follow
    // the wait.
    if (liveCustomer() && anim) anim->play("leave_customer" + std::to_string(CustomerID));
}
