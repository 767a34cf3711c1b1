#include "companion/ui/ButtonScale.hpp"

#include <algorithm>

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Widget.hpp"

namespace Orvex::Framework::UI {

namespace {

float smoothstep(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3 - 2 * x);
}

}  // namespace

bool ButtonScale::widgetInteractable() const {
    const auto* widget = element().get<host::Widget>();
    return widget && widget->isInteractable();
}

void ButtonScale::onPointerDown() {
    if (widgetInteractable()) scaleTowards(to);
}

void ButtonScale::onPointerUp() {
    // A button made non-interactable while held still goes back to rest.
    if (widgetInteractable() || away_) scaleTowards(from);
}

void ButtonScale::onDisable() {
    // Hidden mid-animation (its panel closed on the click): it must not come back enlarged.
    if (away_) element().setLocalScale(from);
    away_ = false;
}

void ButtonScale::scaleTowards(host::Vec2 scale) {
    stopAllTasks();
    startTask(ScaleTo(scale, kDuration));
}

host::Task ButtonScale::ScaleTo(host::Vec2 scale, float duration) {
    host::Element& rect = element();
    away_ = true;
    const host::Vec2 start = rect.localScale();
    float t = 0;
    while (t < duration) {
        const float k = smoothstep(t / duration);
        rect.setLocalScale(start + (scale - start) * k);
        co_await host::nextFrame();
        t += host().time().deltaTime();
    }
    rect.setLocalScale(scale);
    away_ = scale != from;
}

}  // namespace Orvex::Framework::UI
