#include "host/web/DrawListJson.hpp"

#include <boost/json.hpp>

#include "host/Element.hpp"

namespace host::web {

std::string DrawListJson::of(const DrawList& list) {
    boost::json::array items;
    for (const DrawItem& item : list.items()) {
        if (!item.visible()) continue;
        boost::json::object entry;
        if (item.kind == DrawItem::Kind::Text && !item.text.empty()) {
            entry["kind"] = "text";
            entry["text"] = item.text;
        } else if (item.kind == DrawItem::Kind::Sprite && item.sprite) {
            entry["kind"] = "sprite";
            entry["name"] = item.sprite.name;
        } else {
            continue;
        }
        entry["element"] = item.element ? item.element->name() : std::string();
        const Rect bounds = item.bounds();
        entry["x"] = bounds.x;
        entry["y"] = bounds.y;
        entry["w"] = bounds.w;
        entry["h"] = bounds.h;
        entry["alpha"] = item.color.a;
        if (item.fillMethod != FillMethod::None) entry["fill"] = item.fillAmount;
        items.push_back(std::move(entry));
    }
    return boost::json::serialize(items);
}

}  // namespace host::web
