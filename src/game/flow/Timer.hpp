#pragma once
// A customer's patience clock: one per slot of the bar. It counts the shared ticks from the
// customer's arrival, runs out after 19 of them, and shows whether the order was served right.

#include <cstdint>
#include <vector>

#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Sprite.hpp"
#include "host/Task.hpp"

namespace host {
class Animation;
class Element;
class Image;
}  // namespace host

class Timer : public host::Component {
public:
    using DelegateTimer = void();

    static constexpr int kPatienceTicks = 19;
    static constexpr float kTickStep = 0.05f;

    inline static host::Event<> timeOut;

    // Scene data.
    int TimerID = 0;
    host::Element* bar = nullptr;
    host::Element* fail = nullptr;
    host::Element* dispatched = nullptr;
    // The pictures of each look, by customer template first: every customer is drawn in all five
    // looks ([CustomerID][SpriteID]).
    using Looks = std::vector<std::vector<host::Sprite>>;
    Looks customerSprites;
    Looks angryCustomers;
    Looks faces;
    host::Image* face = nullptr;
    host::Image* clockFace = nullptr;

    int CustomerID = 0;
    int SpriteID = 0;
    int timer = 0;
    bool c = false;
    bool f = false;
    bool w = false;
    bool g = false;
    bool activeClock = false;
    host::Element* customer = nullptr;
    host::Animation* anim = nullptr;
    host::Image* imageCustomer = nullptr;

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void UpdateTimer(int customer_id, int timer_id, int customerSprite_id);
    void TimeInterval();
    void DamperBarTime(int damper);
    void WrongOrder();
    void LevelFinished();
    void ReactivatedTimer();
    host::Task TimeOut();

private:
    // The customer's element while it still exists; the clocks' owner destroys customers on its own.
    host::Element* liveCustomer() const;
    const host::Sprite* look(const Looks& sprites) const;
    void setCustomerPicture(const Looks& looks);
    static void show(host::Element* e);

    std::uint64_t customerElementId_ = 0;
};
