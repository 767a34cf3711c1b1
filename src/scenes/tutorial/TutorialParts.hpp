#pragma once
// The tutorial's own drawing pieces, beside the screens' shared ones: places given in canvas
// coordinates, and big bold labels.

#include <string>

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"
#include "scenes/parts/ScreenParts.hpp"
#include "scenes/prefabs/PrefabParts.hpp"

namespace TutorialParts {

inline constexpr unsigned kWrong = 0xFF595E;

// A canvas point as a position under an element that spans the canvas around its centre.
inline host::Vec2 onCanvas(float x, float y) {
    return {x - host::Host::kCanvasWidth / 2, y - host::Host::kCanvasHeight / 2};
}

// A child at canvas point `at` of a parent that spans the canvas.
inline host::Element& placeOnCanvas(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size) {
    return PrefabParts::place(parent, std::move(name), onCanvas(at.x, at.y), size);
}

// A picture that lets presses through, at its own proportions unless told to stretch.
inline host::Image& picture(host::Element& e, const std::string& sprite, bool keepAspect = true) {
    auto& image = ScreenParts::decoration(e, sprite);
    image.setPreserveAspect(keepAspect);
    return image;
}

// Big, bold text, easy to read for beginning readers.
inline host::Text& label(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size, float fontSize,
                         host::TextAlign align = host::TextAlign::Center) {
    auto& text = ScreenParts::label(parent, std::move(name), at, size, fontSize);
    text.setBold(true);
    text.setAlignment(align);
    return text;
}

}  // namespace TutorialParts
