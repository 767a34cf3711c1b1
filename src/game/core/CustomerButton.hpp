#pragma once
// A waiting customer's tap area: opens that customer's order cloud once.

#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Button;
class Element;
}  // namespace host

class CustomerButton : public host::Component {
public:
    using DelegateCustomerButton = void(int id);

    inline static host::Event<int> barTime;

    int customer_ID = 0;
    host::Element* dispatchButton = nullptr;
    host::Button* customerButton = nullptr;
    bool buttonActivated = false;

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void OrderMilkShakes(int id);
    void DestroyedCloud();
    void TimeOut();
};
