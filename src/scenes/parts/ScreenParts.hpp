#pragma once
// The pieces the game's screens are drawn with: pictures, big labels for young readers, and big
// sounding buttons.

#include <string>
#include <utility>

#include "game/audio/ClickSound.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"
#include "scenes/prefabs/PrefabParts.hpp"

namespace ScreenParts {

inline constexpr unsigned kOutline = 0x3D2C4E;
inline constexpr unsigned kCream = 0xFFF4E0;

inline host::Image& picture(host::Element& e, const std::string& sprite) {
    auto& image = e.add<host::Image>();
    image.setSprite(e.host().resources().sprite(sprite));
    return image;
}

// A picture that lets presses through to what lies under it.
inline host::Image& decoration(host::Element& e, const std::string& sprite) {
    auto& image = picture(e, sprite);
    image.setRaycastTarget(false);
    return image;
}

inline host::Text& label(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size, float fontSize,
                         unsigned colour = kOutline) {
    auto& text = PrefabParts::place(parent, std::move(name), at, size).add<host::Text>();
    text.setFontSize(fontSize);
    text.setColor(host::Color::hex(colour));
    return text;
}

// A button drawn by its sprite that clicks as it is pressed.
inline host::Button& button(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                            const std::string& sprite) {
    host::Element& e = PrefabParts::place(parent, std::move(name), at, size);
    picture(e, sprite).setPreserveAspect(true);
    auto& pressed = e.add<host::Button>();
    e.add<ClickSound>();
    return pressed;
}

// A full-canvas frame centred on the canvas, for an element at the top of the scene.
inline void fillCanvas(host::Element& e) {
    e.setLocalPosition({host::Host::kCanvasWidth / 2, host::Host::kCanvasHeight / 2});
    e.setSize({host::Host::kCanvasWidth, host::Host::kCanvasHeight});
}

}  // namespace ScreenParts
