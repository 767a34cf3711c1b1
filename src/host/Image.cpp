/*
 * Turns an image's settings into one draw item for each draw() call.
 */
#include "host/Image.hpp"

#include <algorithm>
#include <cmath>

namespace host {

// NaN is caught first because std::clamp would pass it through unchanged.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::draw(DrawList& list) const {
    DrawItem& item = addItem(list, sprite_ ? DrawItem::Kind::Sprite : DrawItem::Kind::Rectangle);
    item.sprite = sprite_;
    item.fillMethod = fillMethod_;
    item.fillAmount = fillAmount_;
    item.fillOrigin = fillOrigin_;
    item.fillClockwise = fillClockwise_;
    item.preserveAspect = preserveAspect_;
}

}  // namespace host
