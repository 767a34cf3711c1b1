#include "host/DrawList.hpp"

#include "host/Element.hpp"

namespace host {

DrawItem& DrawList::add(DrawItem::Kind kind) {
    DrawItem& item = items_.emplace_back();
    item.kind = kind;
    item.element = element_;
    item.transform = world_;
    if (element_) item.rect = element_->localRect();
    return item;
}

}  // namespace host
