/*
 * Walks the draw list once and turns each visible item into a JSON object: first the keys of its
 * kind, then the ones shared by all kinds. An empty list gives an empty array.
 */
#include "host/web/DrawListJson.hpp"

#include <boost/json.hpp>

#include "host/Element.hpp"

namespace host::web {

std::string DrawListJson::of(const DrawList& list) {
    boost::json::array items;
    for (const DrawItem& item : list.items()) {
        if (!item.visible()) continue;
        boost::json::object entry;
        switch (item.kind) {
            case DrawItem::Kind::Text:
                // This continues the loop over the items, not the switch, so an empty text leaves
                // no entry.
                if (item.text.empty()) continue;
                entry["kind"] = "text";
                entry["text"] = item.text;
                break;
            case DrawItem::Kind::Sprite:
                entry["kind"] = "sprite";
                entry["name"] = item.sprite.name;
                break;
            case DrawItem::Kind::Rectangle: entry["kind"] = "rectangle"; break;
            case DrawItem::Kind::Picture: entry["kind"] = "picture"; break;
        }
        entry["element"] = item.element ? item.element->name() : std::string();
        const Rect bounds = item.bounds();
        entry["x"] = bounds.x;
        entry["y"] = bounds.y;
        entry["w"] = bounds.w;
        entry["h"] = bounds.h;
        entry["alpha"] = item.color.a;
        // Without a fill method the key is absent, which keeps such an item distinct from one
        // filled to 0.
        if (item.fillMethod != FillMethod::None) entry["fill"] = item.fillAmount;
        items.push_back(std::move(entry));
    }
    return boost::json::serialize(items);
}

}  // namespace host::web
