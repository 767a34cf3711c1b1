#pragma once
// The sliders scene's send control: hands the served order to the game controller's check.

#include "host/Component.hpp"
#include "host/Event.hpp"

class CheckOrder : public host::Component {
public:
    using DelegateCheckOrder = void();

    inline static host::Event<> checkCustomerOrder;

    void SendOrder();
    void onEnable() override;
    void onDisable() override;
    void TimeOut();
};
