#include "scenes/prefabs/TimeTemplates.hpp"

#include <string>
#include <tuple>
#include <vector>

#include "game/core/CustomerButton.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/Timer.hpp"
#include "host/Animation.hpp"
#include "host/AnimationClip.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "scenes/parts/AudioButtons.hpp"
#include "scenes/parts/ScreenParts.hpp"

namespace {

using host::Element;
using host::Vec2;
using namespace ScreenParts;

constexpr Vec2 kCustomerSize{260, 360};
constexpr float kClockY = -255;  // above the customer's head

// customer<k>_<l> followed by the suffix, for every template k and look l.
Timer::Looks looks(host::Host& host, const std::string& suffix) {
    Timer::Looks sprites(TimeController::kCustomerTemplates);
    for (int k = 0; k < TimeController::kCustomerTemplates; ++k)
        for (int l = 0; l < TimeController::kLooks; ++l)
            sprites[static_cast<std::size_t>(k)].push_back(
                host.resources().sprite(TimeTemplates::PictureOf(k, l) + suffix));
    return sprites;
}

// A slot's patience clock: the face of the customer on a dial that fills as the patience runs
// out, a time bar below it, and the marks for a lost and a served order.
Element& buildClock(Element& slot, Timer& timer) {
    Element& clock = place(slot, "Clock", {0, kClockY}, {240, 150});
    Element& dial = place(clock, "Dial", {0, 0}, {110, 110});
    picture(dial, "clock_dial");
    Element& fill = place(dial, "Fill", {0, 0}, {110, 110});
    auto& clockFace = picture(fill, "clock_fill");
    clockFace.setFillMethod(host::FillMethod::Radial360);
    clockFace.setFillOrigin(0);
    clockFace.setFillAmount(0);
    timer.clockFace = &clockFace;
    timer.face = &picture(place(clock, "Face", {-95, 0}, {70, 70}), "");

    Element& frame = place(clock, "TimeBar", {0, 70}, {200, 30});
    picture(frame, "bar_time", Fit::Stretch);
    // Grows rightwards from the frame's left edge, a twentieth per tick.
    Element& bar = place(frame, "Fill", {-100, 0}, {200, 30});
    bar.setPivot({0, 0.5f});
    bar.setLocalScale({0, 1});
    picture(bar, "bar_time_fill", Fit::Stretch);
    timer.bar = &bar;

    for (auto [name, sprite, field] :
         {std::tuple{"Fail", "mark_fail", &timer.fail}, std::tuple{"Dispatched", "mark_served", &timer.dispatched}}) {
        Element& mark = place(clock, name, {0, 0}, {90, 90});
        picture(mark, sprite);
        mark.setActive(false);
        *field = &mark;
    }
    clock.setActive(false);
    return clock;
}

host::AnimationClip enterClip(int number) {
    host::AnimationClip clip("enter_customer" + std::to_string(number));
    clip.addPosition({{0.0f, {0, 80}}, {0.5f, {0, -12}}, {0.7f, {0, 0}}});
    clip.addColor({{0.0f, host::Color{1, 1, 1, 0}}, {0.4f, host::Color::white()}});
    return clip;
}

// Customers breathe while they wait, each template at its own pace so a row never bobs in step.
host::AnimationClip idleClip(int number) {
    host::AnimationClip clip("idle_customer" + std::to_string(number), host::WrapMode::Loop);
    const float period = 1.6f + 0.2f * static_cast<float>(number);
    clip.addScale({{0.0f, {1, 1}}, {period / 2, {1.02f, 0.98f}}, {period, {1, 1}}});
    return clip;
}

host::AnimationClip leaveClip(int number) {
    host::AnimationClip clip("leave_customer" + std::to_string(number));
    clip.addPosition({{0.0f, {0, 0}}, {0.6f, {number % 2 == 0 ? -160.0f : 160.0f, 30}}});
    clip.addColor({{0.0f, host::Color::white()}, {0.6f, host::Color{1, 1, 1, 0}}});
    return clip;
}

}  // namespace

void TimeTemplates::Register(host::Host& host) {
    host.registerTemplate(std::string(kTime), [](Element& root) { BuildTime(root); });
    for (int n = 0; n < TimeController::kCustomerTemplates; ++n)
        host.registerTemplate(
            CustomerPath(n), [n](Element& root) { BuildCustomer(root, n); }, true);
}

void TimeTemplates::BuildTime(Element& root) {
    fillCanvas(root);
    auto& controller = root.add<TimeController>();
    controller.appearance.assign(std::begin(kAppearance), std::end(kAppearance));
    host::Host& host = root.host();
    for (int i = 0; i < TimeController::kSlots; ++i) {
        // The slot carries the clock's Timer and stays active while its pictures are hidden, so
        // the clock still hears a wrong order served while the bar is away.
        Element& slot = place(root, "Slot" + std::to_string(i), {kPlaceX[i], kPlaceY}, kCustomerSize);
        auto& timer = slot.add<Timer>();
        timer.TimerID = i;
        timer.customerSprites = looks(host, "");
        timer.angryCustomers = looks(host, "_angry");
        timer.faces = looks(host, "_face");
        Element& customerPlace = place(slot, "Place", {0, 0}, kCustomerSize);
        controller.customerPlaces.push_back(&customerPlace);
        controller.customerTime.push_back(&buildClock(slot, timer));
    }
}

void TimeTemplates::BuildCustomer(Element& root, int number) {
    const std::string n = std::to_string(number);
    root.setTag("Customer" + n);
    root.setSize(kCustomerSize);
    // Only the tap area takes presses; the customer's pictures let them through.
    picture(root, PictureOf(number, 0));
    auto& anim = root.add<host::Animation>();
    anim.setPlayAutomatically(false);
    anim.addClip(enterClip(number));
    anim.addClip(idleClip(number));
    anim.addClip(leaveClip(number));

    Element& tap = place(root, "TapArea", {0, 0}, kCustomerSize);
    tap.setTag("buttonC" + n);
    tap.add<host::Button>();
    tap.add<CustomerButton>().customer_ID = number;
    // The customer's order is found by this tag, so the tap gives the plain click.
    AudioButtons::Sound(tap);
}
