/*
 * Runs two tasks side by side from onStart: ClockTotal counts the seconds and brings the customers
 * in slot order, TimeInterval raises the shared tick. Both read pauseClock and stopClock, which
 * the event handlers set, so a pause or stop is noticed when a task next wakes. index is the next
 * slot to arrive and g marks those that have. Customers and clocks are looked up by id at each
 * use, because they may be destroyed while this component still runs.
 */
#include "game/flow/TimeController.hpp"

#include <cstddef>
#include <string>

#include "game/core/CustomerButton.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/Mask.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Random.hpp"

namespace {

constexpr float kLevelEndDestroyDelay = 2.1f;
// Longer than ClockTotal's one-second wait, so the clock can see the stop and raise seconds before
// this element goes, and a little longer than the slots' own delay.
constexpr float kLevelEndSelfDestroyDelay = 2.25f;
constexpr float kRestartSelfDestroyDelay = 0.25f;

void setActive(host::Element* e, bool active) {
    if (e) e->setActive(active);
}

}  // namespace

void TimeController::onEnable() {
    join(UIcontroller::stopTime, [this] { StopTimeCorrectly(); });
    join(UIcontroller::continueTime, [this] { ContinueTime(); });
    join(UIcontroller::activeBackgrounds, [this] { TimeOut(); });
    join(PauseMenu::finishTheTime, [this] { StopTime(); });
    join(PauseMenu::exitGame, [this] { TimeOut(); });
    join(Timer::timeOut, [this] { TimeOut(); });
    join(CustomerButton::barTime, [this](int id) { PauseTime(id); });
}

void TimeController::onDisable() { leaveAll(); }

// Each pick is erased from the pool, so no value comes twice. From 0 1 2 3, index 1 picks 1 and
// leaves 0 2 3; index 1 again then picks 2.
void TimeController::drawDistinct(int count, std::vector<int>& into) {
    numbers.clear();
    for (int n = 0; n < count; ++n) numbers.push_back(n);
    for (int i = 0; i < kSlots && !numbers.empty(); ++i) {
        aux = host().random().range(0, static_cast<int>(numbers.size()));
        into.push_back(numbers[static_cast<std::size_t>(aux)]);
        numbers.erase(numbers.begin() + aux);
    }
}

void TimeController::onStart() {
    drawDistinct(kCustomerTemplates, randomNumbers);
    drawDistinct(kLooks, customerSprites);
    for (int i = 0; i < kSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        host::Element* place = slot < customerPlaces.size() ? customerPlaces[slot] : nullptr;
        customers[slot] =
            host().instantiate("Prefabs/Customer" + std::to_string(randomNumbers[slot]), place ? place : &element());
        // An id of 0 stands for no element, and live answers it with null.
        customerIds_[slot] = customers[slot] ? customers[slot]->id() : 0;
        g[slot] = false;
    }
    clockIds_.clear();
    for (host::Element* clock : customerTime) clockIds_.push_back(clock ? clock->id() : 0);

    stopClock = false;
    pauseClock = false;
    secondsPerLevel = 0;

    // The result is a whole number of seconds: 45 gives 2, and anything from 0 to 19 gives 0. A
    // zero interval would leave TimeInterval no wait between ticks, so the attempt ends here
    // before either task starts.
    const int ticksApart = LevelManager::_timeOrder / 20;
    interval = static_cast<float>(ticksApart);
    if (ticksApart == 0) {
        impossibleLevel.raise();
        host().instantiate("Prefabs/GameOver");
        return;
    }
    startTask(ClockTotal());
    startTask(TimeInterval());
    timeStart.raise();
}

host::Element* TimeController::live(std::uint64_t id) const {
    if (id == 0) return nullptr;
    host::Element* e = host().elementById(id);
    return e && !e->isDestroyed() ? e : nullptr;
}

host::Element* TimeController::liveCustomer(int slot) const {
    return live(customerIds_[static_cast<std::size_t>(slot)]);
}

// There are as many clock ids as the scene gave clocks, which may be fewer than the slots, so the
// index is checked first.
host::Element* TimeController::liveClock(int slot) const {
    const auto at = static_cast<std::size_t>(slot);
    return at < clockIds_.size() ? live(clockIds_[at]) : nullptr;
}

host::Task TimeController::ClockTotal() {
    co_await host::seconds(1.0f);
    while (true) {
        if (!pauseClock) {
            const auto next = static_cast<std::size_t>(index);
            // The count is compared before it grows, and the first look comes after one second:
            // without pauses, an appearance of 5 is met 6 seconds after the start.
            if (index < kSlots && next < appearance.size() && secondsPerLevel == appearance[next] && !g[next])
                InstantiateCustomer();
            ++secondsPerLevel;
        }
        // Read outside the pause test, so an attempt stopped during a pause still reports its
        // seconds.
        if (stopClock) {
            seconds.raise(secondsPerLevel);
            co_return;
        }
        co_await host::seconds(1.0f);
    }
}

host::Task TimeController::TimeInterval() {
    co_await host::seconds(1.0f);
    co_await host::seconds(interval);
    // With an interval of 3 the ticks fall at 4, 7 and 10 seconds; a pause over the one at 7
    // leaves the next at 10.
    while (true) {
        // A tick that falls in a pause is dropped, so the clocks keep their phase.
        if (!pauseClock) timeInterval.raise();
        if (stopClock) co_return;
        co_await host::seconds(interval);
    }
}

void TimeController::InstantiateCustomer() {
    if (index < 0 || index >= kSlots) return;
    const auto slot = static_cast<std::size_t>(index);
    setActive(liveCustomer(index), true);
    // The clock is shown before the arrival is announced, so its Timer hears it.
    setActive(liveClock(index), true);
    updateTimer.raise(randomNumbers[slot], index, customerSprites[slot]);
    if (index == 0)
        if (host::Element* e = host().findByTag("Mask"))
            if (auto* mask = e->get<Mask>()) mask->ActivateAnimationOfMask();
    g[slot] = true;
    // Moves on only after the slot is marked in g, so both callers go on from the same next slot.
    ++index;
}

void TimeController::PauseTime(int) {
    pauseClock = true;
    for (int i = 0; i < kSlots; ++i) {
        // Slots still to come are left alone, as their elements wait for InstantiateCustomer to
        // show them.
        if (!g[static_cast<std::size_t>(i)]) continue;
        setActive(liveClock(i), false);
        setActive(liveCustomer(i), false);
    }
}

void TimeController::ContinueTime() {
    pauseClock = false;
    for (int i = 0; i < kSlots; ++i) {
        // Slots fill in order, so the first one not yet marked is the next to arrive. It is
        // brought at once, ahead of its appearance second, and the loop ends since no later slot
        // has arrived.
        if (!g[static_cast<std::size_t>(i)]) {
            InstantiateCustomer();
            break;
        }
        setActive(liveCustomer(i), true);
        setActive(liveClock(i), true);
    }
    reactivatedTimer.raise();
}

void TimeController::destroySlots(float delaySeconds) {
    // Slots whose elements are already gone are skipped, so this can run again after an earlier
    // call.
    for (int i = 0; i < kSlots; ++i)
        for (host::Element* e : {liveCustomer(i), liveClock(i)})
            if (e) host().destroy(*e, delaySeconds);
}

void TimeController::StopTimeCorrectly() {
    stopClock = true;
    levelFinished.raise();
    destroySlots(kLevelEndDestroyDelay);
    host().destroy(element(), kLevelEndSelfDestroyDelay);
}

void TimeController::StopTime() {
    stopClock = true;
    destroySlots(0);
    host().destroy(element(), kRestartSelfDestroyDelay);
}

// Only sets the flag; the elements stay, and ClockTotal raises seconds when it next wakes.
void TimeController::TimeOut() { stopClock = true; }
