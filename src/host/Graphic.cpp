/*
 * Gives new draw items their final colour: own colour, transition, group alpha.
 */
#include "host/Graphic.hpp"

namespace host {

DrawItem& Graphic::addItem(DrawList& list, DrawItem::Kind kind) const {
    DrawItem& item = list.add(kind);
    item.color = color_ * transitionColor_;
    item.color.a *= list.alpha();
    return item;
}

}  // namespace host
