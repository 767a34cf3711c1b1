#pragma once
// A sprite (or a plain rectangle of its colour when it has none) over the element's
// rectangle, optionally filled only in part: horizontally, vertically or radially.

#include "host/DrawList.hpp"
#include "host/Graphic.hpp"
#include "host/Sprite.hpp"

namespace host {

class Image : public Graphic {
public:
    Image() : Graphic(Color::white(), true) {}

    const Sprite& sprite() const { return sprite_; }
    void setSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // kept within 0..1
    // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top.
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool on) { fillClockwise_ = on; }
    // Draws the sprite at its own proportions, fitted inside the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on) { preserveAspect_ = on; }

    void draw(DrawList& list) const override;

private:
    Sprite sprite_;
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace host
