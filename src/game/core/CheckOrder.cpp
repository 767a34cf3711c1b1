/*
 * Ends the sliders scene in one of two ways: SendOrder raises checkCustomerOrder to have the order
 * judged, while a time-out only removes the element.
 */
#include "game/core/CheckOrder.hpp"

#include "game/flow/Timer.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

void CheckOrder::SendOrder() {
    if (host::Element* pause = host().findByName("pauseButton")) pause->setActive(false);
    checkCustomerOrder.raise();
    element().destroy();
    host().time().setTimeScale(1.0f);
}

void CheckOrder::onEnable() {
    join(Timer::timeOut, [this] { TimeOut(); });
}

void CheckOrder::onDisable() { leaveAll(); }

void CheckOrder::TimeOut() { element().destroy(); }
