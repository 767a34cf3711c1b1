#pragma once
// Pieces the intro and the menu are built from: a canvas-wide root, pictures placed as children,
// bold labels (whose size can follow the language) and sounding buttons bound to a call.

#include <functional>
#include <string>
#include <utility>

#include "game/languages/AdjustFontSize.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"
#include "scenes/parts/AudioButtons.hpp"
#include "scenes/prefabs/PrefabParts.hpp"

namespace MenuParts {

inline constexpr host::Vec2 kCanvasSize{host::Host::kCanvasWidth, host::Host::kCanvasHeight};
inline constexpr host::Color kOutline = host::Color::hex(0x3D2C4E);

// A top-level element spanning the canvas; its children are placed relative to its centre.
inline host::Element& canvas(host::Host& host, std::string name) {
    host::Element& root = host.createElement(std::move(name));
    root.setLocalPosition(kCanvasSize * 0.5f);
    root.setSize(kCanvasSize);
    return root;
}

inline host::Image& picture(host::Element& e, const std::string& sprite, bool keepAspect) {
    auto& image = e.add<host::Image>();
    image.setSprite(e.host().resources().sprite(sprite));
    image.setPreserveAspect(keepAspect);
    return image;
}

// A picture that lets presses through; `keepAspect` false stretches it over the rectangle.
inline host::Element& pictureChild(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                                   const std::string& sprite, bool keepAspect = true) {
    host::Element& e = PrefabParts::place(parent, std::move(name), at, size);
    picture(e, sprite, keepAspect).setRaycastTarget(false);
    return e;
}

// Big, bold, dark text for beginning readers.
inline host::Text& label(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size, float fontSize) {
    auto& text = PrefabParts::place(parent, std::move(name), at, size).add<host::Text>();
    text.setFontSize(fontSize);
    text.setColor(kOutline);
    return text;
}

inline host::Text& boldLabel(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size, float fontSize) {
    host::Text& text = label(parent, std::move(name), at, size, fontSize);
    text.setBold(true);
    return text;
}

// A bold label whose size shrinks a little in Tzeltal and Nahuatl, whose words run long.
inline host::Text& languageLabel(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                                 float fontSize) {
    host::Text& text = boldLabel(parent, std::move(name), at, size, fontSize);
    auto& fit = text.element().add<AdjustFontSize>();
    fit.fontSizeOriginal = static_cast<int>(fontSize);
    fit.fontSizeInTzeltal = static_cast<int>(fontSize) - 6;
    fit.fontSizeInNahuatl = static_cast<int>(fontSize) - 8;
    return text;
}

// A sounding button that calls `onClick`; the tag "Close" or "OK" picks that sound.
inline host::Button& pressable(host::Element& parent, std::string name, host::Vec2 at, host::Vec2 size,
                               const std::string& sprite, std::function<void()> onClick, std::string tag = {}) {
    host::Element& e = PrefabParts::place(parent, std::move(name), at, size);
    if (!tag.empty()) e.setTag(std::move(tag));
    picture(e, sprite, true);
    auto& pressed = e.add<host::Button>();
    AudioButtons::Sound(e);
    pressed.onClick.join(&pressed, std::move(onClick));
    return pressed;
}

}  // namespace MenuParts
