#pragma once
// A sprite of the game world (glasses, customers) over the element's rectangle. The pointer
// passes through it: only UI graphics stop presses.

#include "host/Component.hpp"
#include "host/Math.hpp"
#include "host/Sprite.hpp"
#include "host/Tintable.hpp"

namespace host {

class SpriteRenderer : public Component, public Tintable {
public:
    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    Color tint() const override { return color_; }
    void setTint(Color color) override { color_ = color; }
    // Mirrors the sprite within its rectangle; the draw item's transform carries the mirror.
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }

    void draw(DrawList& list) const override;

private:
    Sprite sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace host
