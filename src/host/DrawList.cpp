#include "host/DrawList.hpp"

#include <memory>

#include "host/Element.hpp"

namespace host {

DrawItem& DrawList::add(DrawItem::Kind kind) {
    DrawItem* slot = nullptr;
    if (next_ < items_.size()) {
        // The last frame's item in this place makes way for a fresh one, in the same visit.
        slot = &items_[next_];
        std::destroy_at(slot);
        std::construct_at(slot);
    } else {
        slot = &items_.emplace_back();
    }
    ++next_;
    DrawItem& item = *slot;
    item.kind = kind;
    item.element = element_;
    item.transform = world_;
    if (element_) item.rect = element_->localRect();
    return item;
}

}  // namespace host
