#pragma once
// A 2D trigger area: the element's rectangle (or `size` around its pivot when set). When two
// trigger areas start to overlap, every component of both elements hears onTrigger(other).

#include <optional>

#include "host/Component.hpp"
#include "host/Math.hpp"

namespace host {

class BoxTrigger : public Component {
public:
    std::optional<Vec2> size;  // overrides the element's size
    Vec2 offset{0, 0};

    Rect worldBounds() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace host
