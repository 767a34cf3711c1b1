#pragma once
// One attempt at a level: brings the three customers on a schedule, drives the shared clock tick
// of their patience clocks, pauses everything while an order is served, and reports the seconds
// played when the attempt's clock ends. Lives on the element of "Prefabs/Time".

#include <array>
#include <cstdint>
#include <vector>

#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
}

class TimeController : public host::Component {
public:
    using DelegateTimeController = void();
    using TimePerformed = void(int time);
    using IndicationsToTheTimer = void();
    using UpdateTimer = void(int customer_id, int timer_id, int customerSprite_id);

    static constexpr int kSlots = 3;
    static constexpr int kCustomerTemplates = 4;
    static constexpr int kLooks = 5;

    inline static host::Event<> impossibleLevel;
    inline static host::Event<> timeStart;
    inline static host::Event<int> seconds;
    inline static host::Event<> reactivatedTimer;
    inline static host::Event<> timeInterval;
    inline static host::Event<> levelFinished;
    inline static host::Event<int, int, int> updateTimer;

    float interval = 0;
    int secondsPerLevel = 0;
    std::vector<int> appearance;  // scene data: the second at which slot i's customer arrives
    std::array<bool, kSlots> g{};
    int index = 0;
    bool stopClock = false;
    bool pauseClock = false;
    std::vector<int> numbers;
    std::vector<int> randomNumbers;
    std::vector<int> customerSprites;
    int aux = 0;
    std::array<host::Element*, kSlots> customers{};  // as created; gone once the attempt ends
    std::vector<host::Element*> customerTime;        // scene data: slot i's clock, hidden until arrival
    std::vector<host::Element*> customerPlaces;      // scene data: where slot i's customer stands

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void PauseTime(int id);
    void StopTime();
    void ContinueTime();
    void StopTimeCorrectly();
    void TimeOut();
    void InstantiateCustomer();
    host::Task ClockTotal();
    host::Task TimeInterval();

private:
    // Three distinct values of 0..count-1 in random order, drawn through `numbers`.
    void drawDistinct(int count, std::vector<int>& into);
    // Slot i's customer or clock while it still exists (both are destroyed by delay).
    host::Element* liveCustomer(int slot) const;
    host::Element* liveClock(int slot) const;
    host::Element* live(std::uint64_t id) const;
    void destroySlots(float delaySeconds);

    std::array<std::uint64_t, kSlots> customerIds_{};
    std::vector<std::uint64_t> clockIds_;
};
