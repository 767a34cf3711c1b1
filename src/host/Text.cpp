/*
 * Turns a label into a single draw item carrying its text and style; empty text adds none.
 */
#include "host/Text.hpp"

namespace host {

void Text::draw(DrawList& list) const {
    if (text_.empty()) return;
    DrawItem& item = addItem(list, DrawItem::Kind::Text);
    item.text = text_;
    item.fontSize = fontSize_;
    item.align = alignment_;
    item.wrap = wrap_;
    item.bold = bold_;
    item.richText = richText_;
}

}  // namespace host
