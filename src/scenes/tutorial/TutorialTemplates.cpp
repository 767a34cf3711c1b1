#include "scenes/tutorial/TutorialTemplates.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "game/core/DispatcherController.hpp"
#include "game/core/GlassGoal.hpp"
#include "game/flow/CloudTutorial.hpp"
#include "game/flow/CustomerTutorial.hpp"
#include "game/flow/SlidersTutorial.hpp"
#include "game/flow/TimeTutorial.hpp"
#include "game/flow/TutorialController.hpp"
#include "host/Animation.hpp"
#include "host/AnimationClip.hpp"
#include "host/Animator.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "scenes/parts/FlavourSlider.hpp"
#include "scenes/parts/ScreenParts.hpp"
#include "scenes/prefabs/DispatcherTemplates.hpp"

namespace {

using host::Element;
using host::Vec2;
using namespace ScreenParts;

// Canvas x of customer k and of its clock; the clocks sit in a row above the customers.
constexpr std::array<float, 3> kCustomerX{280, 640, 1000};
constexpr float kCustomerY = 335;
constexpr float kClockY = 70;
constexpr float kDialOffset = -45;  // the dial left of the clock's centre, the time bar right
constexpr float kBarOffset = 60;
constexpr float kBarWidth = 120;
constexpr float kUnderClockY = 150;  // where an arrow pointing up at a clock stands

// Where an arrow stands (canvas point) and which way it points, in degrees clockwise from down
// (the arrow art points down).
struct Spot {
    Vec2 at;
    float degrees = 0;
};
constexpr float kPointUp = 180;
constexpr float kPointLeft = 90;
constexpr float kPointRight = -90;
constexpr float kPointDown = 0;

// A looping nudge towards what the arrow points at.
host::AnimationClip pointing(std::string name, Spot spot) {
    const float radians = spot.degrees * std::numbers::pi_v<float> / 180.0f;
    const Vec2 towards{-std::sin(radians), std::cos(radians)};
    const Vec2 at = onCanvas(spot.at.x, spot.at.y);
    const Vec2 back{at.x - towards.x * 14, at.y - towards.y * 14};
    host::AnimationClip clip(std::move(name), host::WrapMode::Loop);
    clip.addPosition({{0.0f, back}, {0.45f, at}, {0.9f, back}});
    clip.addRotation({{0.0f, spot.degrees}});
    return clip;
}

Element& arrow(Element& parent, std::string name, Spot spot) {
    Element& e = placeOnCanvas(parent, std::move(name), spot.at, {90, 90});
    e.setLocalRotation(spot.degrees);
    picture(e, "tutorial_arrow");
    return e;
}

// An arrow that keeps pointing at one thing.
Element& steadyArrow(Element& parent, std::string name, Spot spot) {
    Element& e = arrow(parent, std::move(name), spot);
    auto& animation = e.add<host::Animation>();
    animation.addClip(pointing("point", spot));
    animation.setDefaultClip("point");
    return e;
}

// An arrow tagged `tag` that moves on to the next thing as each flag of `next` is set, in order.
Element& guidingArrow(Element& parent, const std::string& tag, Spot first,
                      const std::vector<std::pair<std::string, Spot>>& next) {
    Element& e = arrow(parent, tag, first);
    e.setTag(tag);
    auto& animator = e.add<host::Animator>();
    animator.addState("Idle", pointing("Idle", first), true);
    std::string from = "Idle";
    for (const auto& [flag, spot] : next) {
        animator.addState(flag, pointing(flag, spot), true);
        animator.addTransition(host::Animator::Transition{from, flag, {}, {}}.whenTrue(flag));
        from = flag;
    }
    return e;
}

Vec2 underClock(std::size_t k, float offset) { return {kCustomerX[k] + offset, kUnderClockY}; }

}  // namespace

void TutorialTemplates::Register(host::Host& host) {
    host.registerTemplate(std::string(kCustomer0), [](Element& root) { BuildCustomer(root, 0); });
    host.registerTemplate(std::string(kCustomer1), [](Element& root) { BuildCustomer(root, 1); });
    host.registerTemplate(std::string(kCustomer2), [](Element& root) { BuildCustomer(root, 2); });
    host.registerTemplate(std::string(kTime), [](Element& root) { BuildTime(root); });
    host.registerTemplate(std::string(kTimeArrow), [](Element& root) { BuildTimeArrow(root); });
    host.registerTemplate(std::string(kCloud), [](Element& root) { BuildCloud(root); });
    host.registerTemplate(std::string(kSliders), [](Element& root) { BuildSliders(root); });
    host.registerTemplate(std::string(kDispatchers), [](Element& root) { BuildDispatchers(root); });
}

void TutorialTemplates::BuildCustomer(Element& root, int customer) {
    fillCanvas(root);
    const auto k = static_cast<std::size_t>(customer);
    // Each tutorial customer wears its character's first look.
    const std::string look = "customer" + std::to_string(customer) + "_0";
    const float x = kCustomerX[k];

    Element& person = placeOnCanvas(root, "Customer", {x, kCustomerY}, {200, 270});
    picture(person, look);
    // Leaving walks the customer off the left edge of the bar.
    auto& animator = person.add<host::Animator>();
    animator.addState("Idle");
    host::AnimationClip leave("Leave");
    const Vec2 from = onCanvas(x, kCustomerY);
    leave.addPosition({{0.0f, from}, {0.3f, {from.x + 20, from.y}}, {1.6f, {from.x - x - 200, from.y}}});
    animator.addState("Leave", std::move(leave));
    animator.addTransition(host::Animator::Transition::fromAny("Leave").whenTrue("Exit"));

    // The bubble over the customer asks for a milkshake.
    Element& bubble = placeOnCanvas(root, "OrderBubble", {x - 120, 205}, {120, 80});
    picture(bubble, "speech_bubble", Fit::Stretch);
    picture(place(bubble, "Flavor", {0, -6}, {46, 46}), "flavor_" + std::string(kFlavourNames[k]));

    auto& script = root.add<CustomerTutorial>();
    script.customer = &person;
    script.buttonCustomer = &bubble;
    script.angryCustomer = root.host().resources().sprite(look + "_angry");

    // The first customer comes with the arrow at its clock.
    if (customer == 0) steadyArrow(root, "Arrow0", {underClock(0, kBarOffset), kPointUp}).setTag("Arrow0");
}

void TutorialTemplates::BuildTime(Element& root) {
    fillCanvas(root);
    auto& time = root.add<TimeTutorial>();
    // How much of each customer's time has gone: the first has waited a while, the others
    // have just arrived.
    const std::array<float, 3> used{0.3f, 0.05f, 0.05f};
    std::array<Element*, 3> clocks{};
    for (std::size_t k = 0; k < clocks.size(); ++k) {
        Element& clock = placeOnCanvas(root, "Clock" + std::to_string(k), {kCustomerX[k], kClockY}, {250, 100});
        clocks[k] = &clock;
        picture(place(clock, "Dial", {kDialOffset, 0}, {90, 90}), "clock_dial");
        auto& fill = picture(place(clock, "Fill", {kDialOffset, 0}, {90, 90}), "clock_fill");
        fill.setColor(kWrong);
        fill.setFillMethod(host::FillMethod::Radial360);
        fill.setFillOrigin(0);
        fill.setFillAmount(used[k]);
        time.face[k] = &fill;
        picture(place(clock, "Face", {kDialOffset, 0}, {56, 56}), "customer" + std::to_string(k) + "_0_face");

        // The time gone fills the bar from its left end, in the dial's red.
        picture(place(clock, "BarFrame", {kBarOffset, 0}, {kBarWidth, 26}), "bar_time", Fit::Stretch);
        Element& bar = place(clock, "Bar", {kBarOffset - kBarWidth / 2, 0}, {kBarWidth, 26});
        bar.setPivot({0, 0.5f});
        bar.setLocalScale({used[k], 1});
        picture(bar, "bar_time", Fit::Stretch).setColor(kWrong);
        time.bar[k] = &bar;
    }
    Element& fail = placeOnCanvas(root, "Fail", {kCustomerX[0] + kDialOffset, kClockY}, {100, 100});
    picture(fail, "mark_fail");
    fail.setActive(false);
    time.fail = &fail;
    time.clock2 = clocks[1];
    time.clock3 = clocks[2];
    clocks[1]->setActive(false);
    clocks[2]->setActive(false);
}

void TutorialTemplates::BuildTimeArrow(Element& root) {
    fillCanvas(root);
    steadyArrow(root, "ClockArrow", {underClock(1, kBarOffset), kPointUp});
    // At the newest clock first; when time is up, at the first customer's failed clock.
    guidingArrow(root, "Arrow2", {underClock(2, kBarOffset), kPointUp},
                 {{"TimeOver", {underClock(0, kDialOffset), kPointUp}}});
}

void TutorialTemplates::BuildCloud(Element& root) {
    fillCanvas(root);
    auto& order = root.add<CloudTutorial>();
    picture(placeOnCanvas(root, "CloudBody", {760, 270}, {600, 440}), "cloud");

    const std::array<float, 3> lineY{190, 270, 350};
    std::array<host::Text*, 3> lines{};
    for (std::size_t j = 0; j < lines.size(); ++j) {
        picture(placeOnCanvas(root, "Flavor" + std::to_string(j), {575, lineY[j]}, {64, 64}),
                "flavor_" + std::string(kFlavourNames[j]));
        lines[j] = &label(root, "Order" + std::to_string(j), onCanvas(845, lineY[j]), {400, 70}, 38,
                          {.bold = true, .align = host::TextAlign::Left});
    }
    order.orderOne = lines[0];
    order.orderTwo = lines[1];
    order.orderThree = lines[2];
    // The child taps the example's attend button when the arrow shows it: that tap is the
    // tutorial's next step. Until then it is only a picture.
    host::Button& attend = button(root, "AttendButton", onCanvas(760, 530), {180, 80}, "button_attend");
    attend.setInteractable(false);
    attend.setFocusOnAppear(true);  // the keyboard's next step when the arrow shows it
    attend.onClick.join(&order, [] {
        if (TutorialController::instance) TutorialController::instance->PlayTutorial();
    });
    order.attend = &attend;

    guidingArrow(root, "Arrow1", {{990, lineY[2]}, kPointLeft},
                 {{"Flavors", {{510, lineY[1]}, kPointRight}}, {"CloudButton", {{625, 530}, kPointRight}}});
}

void TutorialTemplates::BuildSliders(Element& root) {
    fillCanvas(root);
    auto& example = root.add<SlidersTutorial>();
    picture(placeOnCanvas(root, "SlidersBack", {640, 360}, {1280, 720}), "sliders_background", Fit::Stretch);

    example.goal =
        &label(root, "GoalWord", onCanvas(560, 60), {240, 70}, 40, {.bold = true, .align = host::TextAlign::Right});
    label(root, "GoalAmount", onCanvas(730, 60), {100, 70}, 44, kBold).setText("1L");

    // The given amounts stand on their sliders; the unknown one waits at zero.
    const std::array<float, 3> rowY{170, 300, 430};
    const std::array<float, 3> positions{11.86f, 50.2f, 0.0f};
    std::array<host::Text*, 3> amounts{};
    for (std::size_t n = 0; n < amounts.size(); ++n) {
        const std::string flavour = kFlavourNames[n];
        picture(placeOnCanvas(root, "Flavor" + std::to_string(n), {110, rowY[n]}, {90, 90}), "flavor_" + flavour);

        const FlavourSlider parts =
            FlavourSlider::Build(root, "Slider" + std::to_string(n), onCanvas(520, rowY[n]), {600, 70}, flavour);
        host::Slider& slider = *parts.slider;
        // The given ones are a picture; the unknown one waits until the script asks for it.
        slider.setInteractable(false);
        slider.setFocusable(false);
        slider.setTransition(host::Widget::Transition::None);
        slider.setValueWithoutNotify(positions[n]);
        FlavourSlider::ShowSteps(parts, nullptr);

        amounts[n] = &label(root, "Amount" + std::to_string(n), onCanvas(960, rowY[n]), {140, 80}, 48, kBold);
    }
    example.flavorOne = amounts[0];
    example.flavorTwo = amounts[1];
    example.flavorThree = amounts[2];
    example.unknown = root.find("Slider2")->getInChildren<host::Slider>();
    host::Button& send = button(root, "SendButton", onCanvas(1130, 300), {160, 160}, "button_send");
    send.setInteractable(false);
    send.setFocusOnAppear(true);
    example.send = &send;

    const Spot atUnknown{{870, rowY[2]}, kPointLeft};
    guidingArrow(root, "Arrow3", atUnknown, {{"Sliders", atUnknown}, {"SlidersButton", {{1130, 165}, kPointDown}}});
}

void TutorialTemplates::BuildDispatchers(Element& root) {
    DispatcherTemplates::Build(root, 3);
    // The example order makes one litre: its glass is the 1-litre one, also before any level
    // has set a goal to choose by.
    if (auto* dispatcher = root.get<DispatcherController>()) {
        if (dispatcher->glass1L) {
            dispatcher->glass1L->setActive(true);
            if (auto* goal = dispatcher->glass1L->get<GlassGoal>()) goal->goal = 1.0f;
        }
        root.destroyComponent(*dispatcher);
    }
}
