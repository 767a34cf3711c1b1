#pragma once
// The pieces every screen is laid out with, the game's and the companion's alike: the art's
// palette, children placed on their parent, pictures and buttons drawn by a sprite. Each kit
// adds its own lettering and sounds on top.

#include <string>
#include <string_view>
#include <utility>

#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"

namespace host::layout {

// The palette of the art in assets/art.
inline constexpr Color kOutline = Color::hex(0x3D2C4E);  // outlines, text on light ground
inline constexpr Color kCream = Color::hex(0xFFF4E0);    // light ground, text on dark ground
inline constexpr Color kBlue = Color::hex(0x4CC9F0);     // buttons
inline constexpr Color kGreen = Color::hex(0x2EC4B6);    // right
inline constexpr Color kRed = Color::hex(0xFF595E);      // wrong, time gone
inline constexpr Color kStar = Color::hex(0xFFCA3A);

inline constexpr Vec2 kCanvasSize{Host::kCanvasWidth, Host::kCanvasHeight};

// A child placed at `at` (its pivot, relative to the parent's) with the given size.
inline Element& place(Element& parent, std::string name, Vec2 at, Vec2 size) {
    Element& e = parent.addChild(std::move(name));
    e.setLocalPosition(at);
    e.setSize(size);
    return e;
}

// Whether a picture keeps its sprite's proportions inside its rectangle or is stretched over it.
enum class Fit { Keep, Stretch };
// Whether presses go through a picture to what lies under it, or stop at it (a backdrop that
// keeps the screen behind it from being worked).
enum class Presses { PassThrough, Stop };

// An empty sprite name leaves the picture without one (a plain tinted rectangle).
inline Image& picture(Element& e, std::string_view sprite, Fit fit = Fit::Keep,
                      Presses presses = Presses::PassThrough) {
    auto& image = e.add<Image>();
    if (!sprite.empty()) image.setSprite(e.host().resources().sprite(sprite));
    image.setPreserveAspect(fit == Fit::Keep);
    image.setRaycastTarget(presses == Presses::Stop);
    return image;
}

// A button drawn by its sprite, without sound or text: the kits add those.
inline Button& button(Element& parent, std::string name, Vec2 at, Vec2 size, std::string_view sprite, Fit fit) {
    Element& e = place(parent, std::move(name), at, size);
    picture(e, sprite, fit, Presses::Stop);
    return e.add<Button>();
}

}  // namespace host::layout
