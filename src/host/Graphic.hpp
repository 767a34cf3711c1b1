#pragma once
// Base of the UI widgets that show something (Text, Image, RawImage): colour, whether the
// pointer stops at them, and the tint a widget's colour transition lays over the colour.

#include "host/Component.hpp"
#include "host/DrawList.hpp"
#include "host/Math.hpp"
#include "host/Tintable.hpp"

namespace host {

class Graphic : public Component, public Tintable {
public:
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    Color tint() const override { return color_; }
    void setTint(Color color) override { color_ = color; }

    // A raycast target stops the pointer: widgets under it get nothing (a veil).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    // Multiplies the colour when drawn; a widget's transition sets it (pressed, disabled...).
    Color transitionColor() const { return transitionColor_; }
    void setTransitionColor(Color color) { transitionColor_ = color; }

protected:
    Graphic(Color color, bool raycastTarget) : color_(color), raycastTarget_(raycastTarget) {}
    // An item for this element with the colour, the transition and the groups' alpha applied.
    DrawItem& addItem(DrawList& list, DrawItem::Kind kind) const;

private:
    Color color_;
    Color transitionColor_ = Color::white();
    bool raycastTarget_;
};

}  // namespace host
