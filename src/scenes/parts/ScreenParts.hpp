#pragma once
// The pieces every scene and template of the game is drawn with: children placed on their parent
// or on the canvas, pictures, big labels for young readers, buttons that sound as they are
// pressed, the palette, and the flavours' names in sprite names.

#include <array>
#include <string>
#include <utility>

#include "game/languages/AdjustFontSize.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Layout.hpp"
#include "host/Text.hpp"
#include "scenes/parts/AudioButtons.hpp"

namespace ScreenParts {

using host::layout::Fit;
using host::layout::kCanvasSize;
using host::layout::kCream;    // text on dark ground
using host::layout::kOutline;  // text on light ground
using host::layout::picture;
using host::layout::place;
using host::layout::Presses;
inline constexpr host::Color kWrong = host::layout::kRed;  // time gone, a wrong order

// Flavour n's name in sprite names ("machine_" + name), in flavour order.
inline constexpr std::array<const char*, 4> kFlavourNames{"strawberry", "vanilla", "chocolate", "mint"};

// A full-canvas frame centred on the canvas, for an element at the top of the scene; its
// children are placed relative to the canvas centre.
inline void fillCanvas(host::Element& e) {
    e.setLocalPosition(kCanvasSize * 0.5f);
    e.setSize(kCanvasSize);
}

// A top-level element spanning the canvas.
inline host::Element& canvas(host::Host& host, std::string name) {
    host::Element& e = host.createElement(std::move(name));
    fillCanvas(e);
    return e;
}

// A canvas point as a position under an element that spans the canvas around its centre.
inline host::Vec2 onCanvas(float x, float y) { return {x - kCanvasSize.x / 2, y - kCanvasSize.y / 2}; }

// A child at canvas point `at` of a parent that spans the canvas.
inline host::Element& placeOnCanvas(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size) {
    return place(parent, std::move(name), onCanvas(at.x, at.y), size);
}

struct Lettering {
    bool bold = false;
    host::TextAlign align = host::TextAlign::Center;
    host::Color colour = kOutline;
};
inline constexpr Lettering kBold{.bold = true};

// Big, dark text for beginning readers.
inline host::Text& label(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size, float fontSize,
                         Lettering lettering = {}) {
    auto& text = place(parent, std::move(name), at, size).add<host::Text>();
    text.setFontSize(fontSize);
    text.setColor(lettering.colour);
    text.setBold(lettering.bold);
    text.setAlignment(lettering.align);
    return text;
}

// A bold label whose size shrinks a little in Tzeltal and Nahuatl, whose words run long.
inline host::Text& languageLabel(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                                 float fontSize) {
    host::Text& text = label(parent, std::move(name), at, size, fontSize, kBold);
    auto& fit = text.element().add<AdjustFontSize>();
    fit.fontSizeOriginal = static_cast<int>(fontSize);
    fit.fontSizeInTzeltal = static_cast<int>(fontSize) - 6;
    fit.fontSizeInNahuatl = static_cast<int>(fontSize) - 8;
    return text;
}

// A button drawn by its sprite that sounds as it is pressed: the tag "Close" or "OK" picks the
// closing or the confirming sound, any other tag the plain click.
inline host::Button& button(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                            const std::string& sprite, std::string tag = {}) {
    auto& pressed = host::layout::button(parent, std::move(name), at, size, sprite, Fit::Keep);
    if (!tag.empty()) pressed.element().setTag(std::move(tag));
    AudioButtons::Sound(pressed.element());
    return pressed;
}

}  // namespace ScreenParts
