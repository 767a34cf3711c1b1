#pragma once
// A widget whose colour an animation can drive (Image, SpriteRenderer, Text...). Animation
// clips reach colours through this, so they do not depend on the widgets' layout.

#include "host/Math.hpp"

namespace host {

class Tintable {
public:
    virtual Color tint() const = 0;
    virtual void setTint(Color color) = 0;

protected:
    Tintable() = default;
    Tintable(const Tintable&) = default;
    Tintable& operator=(const Tintable&) = default;
    virtual ~Tintable() = default;
};

}  // namespace host
