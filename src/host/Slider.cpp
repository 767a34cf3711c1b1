/*
 * Holds a value between two bounds, which may be given in either order, and keeps the fill and
 * handle in line with it. Pointer positions become fractions of the range and keys become steps,
 * and both end in set(), which clamps, updates the parts and then raises onValueChanged.
 */
#include "host/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "host/Element.hpp"

namespace host {

void Slider::setMinValue(float value) {
    minValue_ = value;
    set(value_, true);
    // set() returns early when the value stays the same, yet its place depends on the bounds: 0.5
    // moves from the half to the quarter when the maximum goes from 1 to 2.
    refreshParts();
}

void Slider::setMaxValue(float value) {
    maxValue_ = value;
    set(value_, true);
    refreshParts();
}

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    set(value_, true);
}

void Slider::setValue(float value) { set(value, true); }

void Slider::setValueWithoutNotify(float value) { set(value, false); }

float Slider::normalizedValue() const {
    return maxValue_ == minValue_ ? 0.0f : (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setNormalizedValue(float fraction) {
    set(minValue_ + std::clamp(fraction, 0.0f, 1.0f) * (maxValue_ - minValue_), true);
}

void Slider::setDirection(Direction direction) {
    direction_ = direction;
    refreshParts();
}

void Slider::setFillRect(Element* element) {
    fillRect_ = element ? element->id() : 0;
    refreshParts();
}

void Slider::setHandleRect(Element* element) {
    handleRect_ = element ? element->id() : 0;
    refreshParts();
}

float Slider::clampValue(float value) const {
    if (std::isnan(value)) value = minValue_;
    // std::clamp needs its low end first, so reversed bounds are put in order here.
    float v = std::clamp(value, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::set(float value, bool notify) {
    const float v = clampValue(value);
    // Also ends the nesting when a listener sets the value it was just given.
    if (v == value_) return;
    value_ = v;
    refreshParts();
    if (!notify || notifyDepth_ >= kMaxNotifyDepth) return;
    ++notifyDepth_;
    onValueChanged.raise(value_);
    --notifyDepth_;
}

void Slider::setFromPointer(Vec2 canvasPoint) {
    const float f = std::clamp(fractionAlong(canvasPoint, direction_), 0.0f, 1.0f);
    set(minValue_ + f * (maxValue_ - minValue_), true);
}

bool Slider::handleKey(Key key, bool /*shift*/) {
    const int sign = keyStepSign(key, direction_);
    if (sign == 0) return false;
    stepBy(sign);
    return true;
}

// A listener that snaps the value may pull a small step back to where it was; the step then
// reaches further until the value moves, so the keys work on any grid.
void Slider::stepBy(int sign) {
    const float range = std::abs(maxValue_ - minValue_);
    const float step = keyStep_ > 0 ? keyStep_ : wholeNumbers_ ? 1.0f : range / 10;
    if (step <= 0) return;
    // The bound this key heads for: maxValue_ for a positive sign, minValue_ for a negative one,
    // even when the bounds are reversed.
    const float toward =
        (maxValue_ >= minValue_) == (sign > 0) ? std::max(minValue_, maxValue_) : std::min(minValue_, maxValue_);
    const float start = value_;
    const float direction = maxValue_ >= minValue_ ? static_cast<float>(sign) : -static_cast<float>(sign);
    // With a listener snapping to quarters, a step of 0.1 from 0.5 first tries 0.6, which snaps
    // back to 0.5, then 0.7, which snaps to 0.75 and ends the loop. Reaching the bound ends it
    // too.
    for (int k = 1; k <= 1000; ++k) {
        const float target = clampValue(start + direction * static_cast<float>(k) * step);
        set(target, true);
        if (value_ != start || target == toward) return;
    }
}

void Slider::refreshParts() {
    const float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
    if (Element* fill = fillRect()) placeSpan(*fill, direction_, 0, t);
    if (Element* handle = handleRect()) placePoint(*handle, direction_, t);
}

}  // namespace host
