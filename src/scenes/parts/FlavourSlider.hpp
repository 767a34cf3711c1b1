#pragma once
// A flavour's slider as every sliders screen draws it: the track (the eighths picture until a
// grid chooses another), the flavour's fill, the ticks of the steps the knob stops at, and the
// knob with the amount it stands at written on it.
//
//   FlavourSlider parts = FlavourSlider::Build(root, "Slider0", {-120, 40}, {640, 90}, "strawberry");
//   // ...the dispenser that snaps it, then:
//   FlavourSlider::ShowSteps(parts, &dispenser);

#include <string>

#include "host/Math.hpp"

namespace host {
class Element;
class Image;
class Slider;
class Text;
}  // namespace host
class Despachador;
class SliderSteps;

struct FlavourSlider {
    host::Element* element = nullptr;
    host::Slider* slider = nullptr;
    host::Image* track = nullptr;
    host::Element* ticks = nullptr;
    host::Text* knobValue = nullptr;

    // A slider from 0 to 100, left to right, on a new child of `parent`.
    static FlavourSlider Build(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                               const std::string& flavour);
    // Adds the ticks and the knob's amount; after the slider's dispenser (whose grid they then
    // show), or without one for a slider of eighths.
    static SliderSteps& ShowSteps(const FlavourSlider& parts, const Despachador* dispenser);
};
