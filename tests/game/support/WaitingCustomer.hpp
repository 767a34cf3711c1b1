#pragma once
// Which customer of the level scene can be served now.

#include <string>

#include "game/core/CustomerButton.hpp"
#include "game/flow/TimeController.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

namespace testsupport {

// The template number of a customer whose tap area is up and listening, or -1.
inline int waitingCustomer(const host::Host& host) {
    for (int k = 0; k < TimeController::kCustomerTemplates; ++k)
        if (host::Element* tap = host.findByTag("buttonC" + std::to_string(k)))
            if (auto* button = tap->get<CustomerButton>(); button && button->customerButton) return k;
    return -1;
}

}  // namespace testsupport
