#pragma once
// The frame's flat list of things to draw, in back-to-front order. Backends only render it;
// the headless backend keeps it for tests to ask what is on screen.

#include <memory>
#include <string>
#include <vector>

#include "host/Math.hpp"
#include "host/Sprite.hpp"

namespace host {

class Element;
struct Picture;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

struct DrawItem {
    enum class Kind { Sprite, Rectangle, Text, Picture };
    Kind kind = Kind::Rectangle;
    const Element* element = nullptr;
    Affine transform;  // the element's space to canvas pixels
    Rect rect;         // in the element's space
    Color color;       // tint, with the canvas groups' alpha applied
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
    bool fillClockwise = true;
    bool preserveAspect = false;  // fit the sprite inside the rect at its own proportions
    std::string text;
    float fontSize = 24;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
    bool bold = false;
    bool richText = false;
    std::shared_ptr<const Picture> picture;
    bool focusRing = false;  // a band of the keyboard focus's ring (host/FocusRing)

    // Not fully transparent.
    bool visible() const { return color.a > 0; }
    // Its rectangle's bounds in canvas pixels.
    Rect bounds() const { return transform.bounds(rect); }
};

class DrawList {
public:
    void clear() {
        items_.clear();
        next_ = 0;
    }
    // The host's frame: the items written next overwrite the last frame's in place and finish()
    // drops the rest (items() shows them until then), so a frame as long as the last neither
    // frees nor allocates, and goes over the list once instead of once to clear and once to fill.
    void restart() { next_ = 0; }
    void finish() { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(next_), items_.end()); }
    // Widgets call this from their draw hook; the host has set the element's transform and alpha.
    DrawItem& add(DrawItem::Kind kind);
    const std::vector<DrawItem>& items() const { return items_; }

    // The state of the element being drawn, set by the host's walk of the tree.
    void beginElement(const Element& element, const Affine& world, float alpha) {
        element_ = &element;
        world_ = world;
        alpha_ = alpha;
    }
    float alpha() const { return alpha_; }

private:
    std::vector<DrawItem> items_;
    std::size_t next_ = 0;  // where the next item goes
    const Element* element_ = nullptr;
    Affine world_;
    float alpha_ = 1;
};

}  // namespace host
