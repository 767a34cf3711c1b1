#pragma once
// The order cloud: tells the screen it is up; attending it brings the sliders.

#include "host/Component.hpp"
#include "host/Event.hpp"

class Cloud : public host::Component {
public:
    using DelegateCloud = void();

    inline static host::Event<> cloudIsShown;
    inline static host::Event<> destroyedCloud;

    void onStart() override;
    void AttendOrder();
    void onEnable() override;
    void onDisable() override;
    void TimeOut();
};
