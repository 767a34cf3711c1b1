/*
 * Derives a widget's look from its own flags and from the EventSystem, which knows the selected
 * and the pressed widget. The geometry methods take canvas points into the element's local
 * rectangle through the inverse world matrix, work with fractions there and map results forward
 * again, so rotation and scale need no separate handling. Other elements are remembered by id and
 * looked up at each use.
 */
#include "host/Widget.hpp"

#include "host/CanvasGroup.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Graphic.hpp"
#include "host/Host.hpp"

namespace host {

namespace {

// A determinant of 0, as from a scale of 0 on one axis, leaves no way back from canvas to local
// points.
bool invertible(const Affine& m) { return m.a * m.d - m.b * m.c != 0; }

}  // namespace

// The first serial is 1, so 0 belongs to no widget.
Widget::Widget() : serial_(++nextSerial_) {}

bool Widget::isInteractable() const { return interactable_ && CanvasGroup::allowsInteraction(element()); }

bool Widget::isSelected() const { return host().eventSystem().selected() == this; }

bool Widget::isPressed() const { return host().eventSystem().pressed() == this; }

void Widget::select() { host().eventSystem().select(this); }

bool Widget::hitTest(Vec2 canvasPoint) const { return element().containsWorldPoint(canvasPoint); }

void Widget::setTransitionTarget(Element* element) { transitionTarget_ = element ? element->id() : 0; }

Element* Widget::transitionTarget() const {
    // A target that was set but is gone gives null, not the widget's own element, so nothing is
    // tinted then.
    return transitionTarget_ == 0 ? &element() : elementFromId(transitionTarget_);
}

Element* Widget::elementFromId(std::uint64_t id) const { return id == 0 ? nullptr : host().elementById(id); }

void Widget::refreshTransition() {
    if (transition_ == Transition::None) return;
    Element* target = transitionTarget();
    Graphic* graphic = target ? target->get<Graphic>() : nullptr;
    if (!graphic) return;
    // The first match wins: disabled hides pressed, and pressed hides selected.
    Color color = colors_.normal;
    if (!isInteractable())
        color = colors_.disabled;
    else if (isPressed())
        color = colors_.pressed;
    else if (isSelected() && (host().eventSystem().focusVisible() || alwaysShowsSelection()))
        color = colors_.selected;
    graphic->setTransitionColor(color);
}

float Widget::fractionAlong(Vec2 canvasPoint, Direction direction) const {
    const Affine world = element().worldMatrix();
    if (!invertible(world)) return 0;
    const Vec2 q = world.inverse().apply(canvasPoint);
    const Rect r = element().localRect();
    if (isHorizontal(direction)) {
        if (r.w == 0) return 0;
        const float f = (q.x - r.x) / r.w;
        return direction == Direction::LeftToRight ? f : 1 - f;
    }
    if (r.h == 0) return 0;
    const float f = (q.y - r.y) / r.h;
    return direction == Direction::TopToBottom ? f : 1 - f;
}

// With a local rectangle from x = 0, 200 wide, RightToLeft, from 0.1 and length 0.3 give a width
// of 60 and a start of 200 - 80 = 120; a pivot of 0.5 then lands at 150. The other axis keeps its
// size and local position.
void Widget::placeSpan(Element& part, Direction direction, float from, float length) const {
    const Affine world = element().worldMatrix();
    if (!invertible(world)) return;
    const Rect r = element().localRect();
    Vec2 q = world.inverse().apply(part.worldPosition());
    Vec2 size = part.size();
    if (isHorizontal(direction)) {
        size.x = length * r.w;
        const float start = direction == Direction::LeftToRight ? r.x + from * r.w : r.x + r.w - (from + length) * r.w;
        q.x = start + part.pivot().x * size.x;
    } else {
        size.y = length * r.h;
        const float start = direction == Direction::TopToBottom ? r.y + from * r.h : r.y + r.h - (from + length) * r.h;
        q.y = start + part.pivot().y * size.y;
    }
    part.setSize(size);
    part.setWorldPosition(world.apply(q));
}

int Widget::keyStepSign(Key key, Direction direction) {
    int sign = 0;
    if (isHorizontal(direction)) {
        if (key == Key::Right) sign = 1;
        if (key == Key::Left) sign = -1;
        if (direction == Direction::RightToLeft) sign = -sign;
    } else {
        if (key == Key::Up) sign = 1;
        if (key == Key::Down) sign = -1;
        // Only Up and Down are flipped: Down turns from -1 to 1 on a bar that grows downward.
        // Right and Left are set afterwards and keep their signs.
        if (direction == Direction::TopToBottom) sign = -sign;
        // The Up Arrow toggles the console, so → and ← work an upright bar as well.
        if (key == Key::Right) sign = 1;
        if (key == Key::Left) sign = -1;
    }
    return sign;
}

void Widget::placePoint(Element& part, Direction direction, float at) const {
    const Affine world = element().worldMatrix();
    if (!invertible(world)) return;
    const Rect r = element().localRect();
    Vec2 q = world.inverse().apply(part.worldPosition());
    switch (direction) {
        case Direction::LeftToRight: q.x = r.x + at * r.w; break;
        case Direction::RightToLeft: q.x = r.x + (1 - at) * r.w; break;
        case Direction::TopToBottom: q.y = r.y + at * r.h; break;
        // y grows downward, so at = 0.25 on a height of 100 lies 75 below the top.
        case Direction::BottomToTop: q.y = r.y + (1 - at) * r.h; break;
    }
    part.setWorldPosition(world.apply(q));
}

}  // namespace host
