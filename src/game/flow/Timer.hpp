#pragma once
// A customer's patience clock.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "host/Component.hpp"
#include "host/Event.hpp"

class Timer : public host::Component {
public:
    using DelegateTimer = void();

    inline static host::Event<> timeOut;
};
