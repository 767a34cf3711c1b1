/*
 * Adds one draw item: the picture if set, otherwise a rectangle.
 */
#include "host/RawImage.hpp"

namespace host {

void RawImage::draw(DrawList& list) const {
    DrawItem& item = addItem(list, picture_ ? DrawItem::Kind::Picture : DrawItem::Kind::Rectangle);
    item.picture = picture_;
}

}  // namespace host
