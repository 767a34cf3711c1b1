/*
 * Opens an order cloud on a tap and ignores further taps through buttonActivated until Cloud
 * raises destroyedCloud. The button is looked up by tag in onStart, so when the element is enabled
 * again later, onEnable finds the pointer set and rejoins the click that onDisable left.
 */
#include "game/core/CustomerButton.hpp"

#include <string>

#include "game/core/Cloud.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/Timer.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

void CustomerButton::onEnable() {
    join(Cloud::destroyedCloud, [this] { DestroyedCloud(); });
    join(Timer::timeOut, [this] { TimeOut(); });
    if (customerButton) join(customerButton->onClick, [this] { OrderMilkShakes(customer_ID); });
}

void CustomerButton::onDisable() { leaveAll(); }

void CustomerButton::onStart() {
    buttonActivated = false;
    dispatchButton = host().findByTag("buttonC" + std::to_string(customer_ID));
    customerButton = dispatchButton ? dispatchButton->get<host::Button>() : nullptr;
    if (customerButton) join(customerButton->onClick, [this] { OrderMilkShakes(customer_ID); });
}

void CustomerButton::OrderMilkShakes(int id) {
    if (buttonActivated) return;
    buttonActivated = true;
    if (LevelManager::n_machines == 3)
        host().instantiate("Prefabs/Cloud_3Flavors");
    else if (LevelManager::n_machines == 4)
        host().instantiate("Prefabs/Cloud_4Flavors");
    barTime.raise(id);
    // The click handlers pass this element's own customer_ID, so a tap removes it; another id
    // would leave it standing.
    if (id == customer_ID) element().destroy();
}

void CustomerButton::DestroyedCloud() { buttonActivated = false; }

void CustomerButton::TimeOut() { element().destroy(); }
