#include "host/SpriteRenderer.hpp"

#include "host/DrawList.hpp"

namespace host {

void SpriteRenderer::draw(DrawList& list) const {
    if (!sprite_) return;
    DrawItem& item = list.add(DrawItem::Kind::Sprite);
    item.sprite = sprite_;
    item.color = color_;
    item.color.a *= list.alpha();
    // Mirroring the rectangle too keeps the sprite on the same area when the pivot is off-centre.
    const float sx = flipX_ ? -1.0f : 1.0f, sy = flipY_ ? -1.0f : 1.0f;
    if (flipX_) item.rect.x = -(item.rect.x + item.rect.w);
    if (flipY_) item.rect.y = -(item.rect.y + item.rect.h);
    item.transform = item.transform * Affine{sx, 0, 0, sy, 0, 0};
}

}  // namespace host
