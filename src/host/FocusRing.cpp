/*
 * Builds the ring from two nested bands of plain rectangles, laid out in the element's own space
 * and drawn through its world matrix, so they move and turn with it.
 */
#include "host/FocusRing.hpp"

#include "host/DrawList.hpp"
#include "host/Element.hpp"

namespace host {

namespace {

// The four sides of a band `width` thick whose inside edge lies `inset` outside `r`.
void band(DrawList& list, const Element& element, const Affine& world, Rect r, Vec2 perPixel, float inset, float width,
          Color color) {
    const float ox = (inset + width) * perPixel.x, oy = (inset + width) * perPixel.y;
    const float wx = width * perPixel.x, wy = width * perPixel.y;
    const Rect outside{r.x - ox, r.y - oy, r.w + 2 * ox, r.h + 2 * oy};
    // Top and bottom take the full width and the sides fit between them, so no corner is painted
    // twice.
    const Rect sides[] = {
        {outside.x, outside.y, outside.w, wy},
        {outside.x, outside.y + outside.h - wy, outside.w, wy},
        {outside.x, outside.y + wy, wx, outside.h - 2 * wy},
        {outside.x + outside.w - wx, outside.y + wy, wx, outside.h - 2 * wy},
    };
    for (const Rect& side : sides) {
        DrawItem& item = list.add(DrawItem::Kind::Rectangle);
        item.element = &element;
        item.transform = world;
        item.rect = side;
        item.color = color;
        item.focusRing = true;
    }
}

}  // namespace

void FocusRing::draw(DrawList& list, const Element& element) {
    const Affine world = element.worldMatrix();
    const Vec2 scale = world.scale();
    // An element squashed to nothing has no outline, and the next line divides by the scale.
    if (scale.x == 0 || scale.y == 0) return;
    // At scale 2 a canvas pixel is 0.5 local units, so the inner band's 5 pixels become 2.5.
    const Vec2 perPixel{1 / scale.x, 1 / scale.y};
    const Rect r = element.localRect();
    list.beginElement(element, world, 1);
    band(list, element, world, r, perPixel, kGap, kInnerWidth, kInner);
    band(list, element, world, r, perPixel, kGap + kInnerWidth, kOuterWidth, kOuter);
}

}  // namespace host
