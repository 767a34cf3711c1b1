#include "scenes/parts/FlavourSlider.hpp"

#include "game/core/SliderSteps.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "scenes/parts/ScreenParts.hpp"

using namespace ScreenParts;

FlavourSlider FlavourSlider::Build(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                                   const std::string& flavour) {
    FlavourSlider parts;
    host::Element& e = place(parent, std::move(name), at, size);
    parts.element = &e;
    auto& slider = e.add<host::Slider>();
    slider.setMinValue(0);
    slider.setMaxValue(100);
    slider.setDirection(host::Direction::LeftToRight);
    // Sliders open together; the first in order takes the keyboard.
    slider.setFocusOnAppear(true);
    parts.slider = &slider;
    parts.track = &picture(e, "slider_eighths", Fit::Stretch, Presses::Stop);

    host::Element& fill = place(e, "Fill", {0, 0}, {size.x - 20, size.y * 2 / 3});
    picture(fill, "slider_fill_" + flavour, Fit::Stretch);
    slider.setFillRect(&fill);
    // Over the fill, under the knob.
    parts.ticks = &place(e, "Ticks", {0, 0}, {size.x, size.y * 2 / 3});

    host::Element& knob = place(e, "Handle", {0, 0}, {96, 72});
    // The knob stops a press for its slider: at either end half of it hangs beyond the bar,
    // where the press would fall through to the screen behind.
    picture(knob, "slider_knob", Fit::Stretch, Presses::Stop);
    // On the knob's cream face, clear of its blue rim.
    parts.knobValue = &label(knob, "KnobValue", {0, -2}, {66, 42}, 32, kBold);
    slider.setHandleRect(&knob);
    return parts;
}

SliderSteps& FlavourSlider::ShowSteps(const FlavourSlider& parts, const Despachador* dispenser) {
    auto& steps = parts.element->add<SliderSteps>();
    steps.slider = parts.slider;
    steps.dispenser = dispenser;
    steps.ticks = parts.ticks;
    steps.tick = parts.element->host().resources().sprite("slider_tick");
    steps.knobValue = parts.knobValue;
    return steps;
}
