/*
 * Keeps a value and a handle size, both from 0 to 1, and lays the handle over the span they give.
 * Code, pointer and keys all change the value through set(), which clamps it, moves the handle and
 * then notifies. A press stores where the handle is held in grabOffset_, and later drags depend on
 * it.
 */
#include "host/Scrollbar.hpp"

#include <algorithm>
#include <cmath>

#include "host/Element.hpp"

namespace host {

void Scrollbar::setValue(float value) { set(value, true); }

void Scrollbar::setValueWithoutNotify(float value) { set(value, false); }

void Scrollbar::setSize(float size) {
    size_ = std::isnan(size) ? 0.0f : std::clamp(size, 0.0f, 1.0f);
    refreshHandle();
}

void Scrollbar::setDirection(Direction direction) {
    direction_ = direction;
    refreshHandle();
}

void Scrollbar::setHandleRect(Element* element) {
    handleRect_ = element ? element->id() : 0;
    refreshHandle();
}

void Scrollbar::set(float value, bool notify) {
    const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    refreshHandle();
    if (notify) onValueChanged.raise(value_);
}

void Scrollbar::handlePointerDown(Vec2 canvasPoint) {
    // The handle travels only over the part it leaves free: size 0.2 and value 0.5 put it from 0.4
    // to 0.6.
    const float start = value_ * (1 - size_);
    const float at = fractionAlong(canvasPoint, direction_);
    const bool onHandle = at >= start && at <= start + size_;
    grabOffset_ = onHandle ? at - start : size_ / 2;
    if (!onHandle) dragTo(canvasPoint);
}

void Scrollbar::handleDrag(Vec2 canvasPoint) { dragTo(canvasPoint); }

void Scrollbar::dragTo(Vec2 canvasPoint) {
    const float free = 1 - size_;
    // A handle as long as the bar cannot move, and the division below needs a free part.
    if (free <= 0) return;
    set((fractionAlong(canvasPoint, direction_) - grabOffset_) / free, true);
}

bool Scrollbar::handleKey(Key key, bool /*shift*/) {
    const int sign = keyStepSign(key, direction_);
    if (sign == 0) return false;
    set(value_ + static_cast<float>(sign) * keyStep_, true);
    return true;
}

void Scrollbar::refreshHandle() {
    if (Element* handle = handleRect()) placeSpan(*handle, direction_, value_ * (1 - size_), size_);
}

}  // namespace host
