/*
 * Builds the two screens of an order for three or four flavours: the cloud that shows what a
 * customer asks for, and the sliders with which the player answers. Register ties four template
 * paths to BuildCloud and BuildSliders. Both fill their components through pointers and lists, one
 * entry per flavour in the order of kFlavourNames, so an index means the same flavour throughout.
 * Control comes back through the buttons and sliders: attending calls the Cloud, moving a slider
 * calls its Despachador, and sending calls CheckOrder.
 */
#include "scenes/prefabs/OrderTemplates.hpp"

#include <array>
#include <string>
#include <vector>

#include "game/core/CheckOrder.hpp"
#include "game/core/Cloud.hpp"
#include "game/core/Despachador.hpp"
#include "game/core/GeneradorPedidos.hpp"
#include "game/core/ServedOrder.hpp"
#include "game/core/UpdateGoal.hpp"
#include "game/flow/SlidersClock.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "scenes/parts/FlavourSlider.hpp"
#include "scenes/parts/ScreenParts.hpp"

namespace {

using host::Element;
using host::Vec2;
using namespace ScreenParts;

// The quarters from 1/2 to 3 with the thirds above 1 sorted in between, in rising order. Amounts
// over 1 stay improper fractions, so 1.25 reads "5/4".
std::vector<UpdateGoal::Fraction> goalTexts() {
    return {{0.5f, "1/2"},        {0.75f, "3/4"},       {1.0f, "1"},          {1.25f, "5/4"},  {4.0f / 3.0f, "4/3"},
            {1.5f, "3/2"},        {5.0f / 3.0f, "5/3"}, {1.75f, "7/4"},       {2.0f, "2"},     {2.25f, "9/4"},
            {7.0f / 3.0f, "7/3"}, {2.5f, "5/2"},        {8.0f / 3.0f, "8/3"}, {2.75f, "11/4"}, {3.0f, "3"}};
}

// The goal's word and amount, side by side.
void buildGoal(Element& parent, Vec2 at) {
    Element& e = place(parent, "Goal", at, {300, 60});
    e.setTag("Goal");
    auto& goal = e.add<UpdateGoal>();
    goal.txtGoal = &label(e, "GoalWord", {-70, 0}, {160, 60}, 34);
    goal.goal = &label(e, "GoalAmount", {90, 0}, {130, 60}, 40, kBold);
    goal.fraction = goalTexts();
}

// The served customer's clock at the top left, where the bar's clocks would be seen.
void buildClock(Element& root) {
    // placeOnCanvas counts from the canvas corner, so root must already span the canvas. The
    // SlidersClock goes on root and not on this element, and reaches the pieces through the
    // pointers set below.
    Element& clock = placeOnCanvas(root, "ServedClock", {110, 75}, {120, 120});
    picture(place(clock, "Dial", {0, 0}, {110, 110}), "clock_dial");
    auto& dial = picture(place(clock, "Fill", {0, 0}, {110, 110}), "clock_fill");
    dial.setFillMethod(host::FillMethod::Radial360);
    dial.setFillOrigin(0);
    auto& face = picture(place(clock, "Face", {0, 0}, {70, 70}), "");
    auto& mirror = root.add<SlidersClock>();
    mirror.clock = &clock;
    mirror.dial = &dial;
    mirror.face = &face;
}

}  // namespace

void OrderTemplates::Register(host::Host& host) {
    host.registerTemplate(std::string(kCloud3), [](Element& root) { BuildCloud(root, 3); });
    host.registerTemplate(std::string(kCloud4), [](Element& root) { BuildCloud(root, 4); });
    host.registerTemplate(std::string(kSliders3), [](Element& root) { BuildSliders(root, 3); });
    host.registerTemplate(std::string(kSliders4), [](Element& root) { BuildSliders(root, 4); });
}

void OrderTemplates::BuildCloud(Element& root, int flavours) {
    root.setTag("Cloud");
    fillCanvas(root);
    // The cloud covers the customers: a press on it must not reach one of them.
    Element& body = place(root, "CloudBody", {140, -60}, {640, 520});
    picture(body, "cloud", Fit::Keep, Presses::Stop);
    auto& cloud = root.add<Cloud>();
    auto& generator = root.add<GeneradorPedidos>();
    const float lineHeight = 80;
    // Centres the rows on y -40, which leaves room for the goal at 170. Three flavours give -120,
    // -40 and 40; four give -160, -80, 0 and 80.
    const float top = -lineHeight * static_cast<float>(flavours - 1) / 2 - 40;
    for (int j = 0; j < flavours; ++j) {
        const std::string flavour = kFlavourNames[static_cast<std::size_t>(j)];
        const float y = top + lineHeight * static_cast<float>(j);
        generator.images.push_back(
            &picture(place(body, "Flavor" + std::to_string(j), {-200, y}, {70, 70}), "", Fit::Keep, Presses::Stop));
        // images, flavors and orders grow together, one entry a turn, so index j is the same
        // flavour in all three.
        generator.flavors.push_back(root.host().resources().sprite("flavor_" + flavour));
        generator.orders.push_back(
            &label(body, "Order" + std::to_string(j), {40, y}, {380, 70}, 38, {.align = host::TextAlign::Left}));
    }
    buildGoal(body, {0, 170});

    // Stands clear of the cloud's body, which stops presses: the body ends at y -60 + 260 = 200
    // and the button begins at 260 - 45 = 215.
    host::Button& attend = button(root, "AttendButton", {140, 260}, {220, 90}, "button_attend");
    attend.onClick.join(&cloud, [&cloud] { cloud.AttendOrder(); });
    attend.setFocusOnAppear(true);
}

void OrderTemplates::BuildSliders(Element& root, int flavours) {
    root.setTag("Sliders");
    fillCanvas(root);
    auto& check = root.add<CheckOrder>();
    root.add<ServedOrder>();
    // Covers the bar: a press on it must not reach a customer.
    picture(place(root, "SlidersBack", {0, 0}, {1280, 720}), "sliders_background", Fit::Keep, Presses::Stop);

    Element& orders = place(root, "Orders", {0, 0}, {1280, 720});
    orders.setTag("Orders");
    // Only the list of row labels is filled on this UpdateGoal; the goal's word, amount and
    // fraction texts belong to the one buildGoal makes. Orders is centred on root, so a label's y
    // matches that of its slider.
    auto& orderLabels = orders.add<UpdateGoal>();
    buildGoal(root, {-120, -300});

    // One big row per flavour: its picture, the slider and the ordered amount.
    const float rowHeight = flavours == 4 ? 125.0f : 150.0f;
    // Centres the rows on y 40, below the goal at -300. Three flavours give -110, 40 and 190; four
    // sit closer, at -147.5, -22.5, 102.5 and 227.5.
    const float top = -rowHeight * static_cast<float>(flavours - 1) / 2 + 40;
    for (int n = 0; n < flavours; ++n) {
        const std::string flavour = kFlavourNames[static_cast<std::size_t>(n)];
        const float y = top + rowHeight * static_cast<float>(n);
        picture(place(root, "Flavor" + std::to_string(n), {-540, y}, {90, 90}), "flavor_" + flavour, Fit::Keep,
                Presses::Stop);
        orderLabels.orders.push_back(&label(orders, "OrderLabel" + std::to_string(n), {300, y}, {140, 80}, 44));

        const FlavourSlider parts =
            FlavourSlider::Build(root, "Slider" + std::to_string(n), {-120, y}, {640, 90}, flavour);
        auto& dispenser = parts.element->add<Despachador>();
        dispenser.mySlider = parts.slider;
        dispenser.myImage = parts.track;
        dispenser.numFlavor = n;
        dispenser.background = {root.host().resources().sprite("slider_sixths"),
                                root.host().resources().sprite("slider_halves")};
        // Joined once the dispenser's fields are set, so a change of value never reaches
        // ajustarCantidad with the slider, track or flavour number still unset.
        parts.slider->onValueChanged.join(&dispenser, [&dispenser](float v) { dispenser.ajustarCantidad(v); });
        FlavourSlider::ShowSteps(parts, &dispenser);
    }
    buildClock(root);

    button(root, "SendButton", {520, 40}, {180, 180}, "button_send", "OK").onClick.join(&check, [&check] {
        check.SendOrder();
    });
}
