/*
 * Computes an axis-aligned box around the trigger area in world space, and registers the component
 * with the host's trigger world while it is enabled.
 */
#include "host/BoxTrigger.hpp"

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/TriggerWorld.hpp"

namespace host {

Rect BoxTrigger::worldBounds() const {
    const Element& e = element();
    const Vec2 s = size.value_or(e.size());
    const Vec2 p = e.pivot();
    // The pivot is the local origin: a 100 by 40 area with pivot (0.5, 0.5) and no offset starts
    // at (-50, -20).
    const Rect local{offset.x - p.x * s.x, offset.y - p.y * s.y, s.x, s.y};
    const Affine m = e.worldMatrix();
    // All four corners are needed, since a rotation can put any of them outermost.
    const Vec2 a = m.apply({local.x, local.y}), b = m.apply({local.x + local.w, local.y + local.h});
    const Vec2 c = m.apply({local.x + local.w, local.y}), d = m.apply({local.x, local.y + local.h});
    const float minX = std::min({a.x, b.x, c.x, d.x}), maxX = std::max({a.x, b.x, c.x, d.x});
    const float minY = std::min({a.y, b.y, c.y, d.y}), maxY = std::max({a.y, b.y, c.y, d.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

void BoxTrigger::onEnable() { host().triggers().add(*this); }

void BoxTrigger::onDisable() { host().triggers().remove(*this); }

}  // namespace host
