#pragma once
// Customer arrivals and the attempt's clocks.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "host/Component.hpp"
#include "host/Event.hpp"

class TimeController : public host::Component {
public:
    using DelegateTimeController = void();
    using TimePerformed = void(int time);
    using IndicationsToTheTimer = void();
    using UpdateTimer = void(int customer_id, int timer_id, int customerSprite_id);

    inline static host::Event<> impossibleLevel;
    inline static host::Event<> timeStart;
    inline static host::Event<int> seconds;
    inline static host::Event<> reactivatedTimer;
    inline static host::Event<> timeInterval;
    inline static host::Event<> levelFinished;
    inline static host::Event<int, int, int> updateTimer;
};
