#pragma once
// Shows a picture that came from outside the assets (a download). Without one it is a plain
// rectangle of its colour, so callers tint it clear until the picture arrives.

#include <memory>

#include "host/Graphic.hpp"
#include "host/Picture.hpp"

namespace host {

class RawImage : public Graphic {
public:
    RawImage() : Graphic(Color::white(), true) {}

    const std::shared_ptr<const Picture>& picture() const { return picture_; }
    void setPicture(std::shared_ptr<const Picture> picture) { picture_ = std::move(picture); }

    void draw(DrawList& list) const override;

private:
    std::shared_ptr<const Picture> picture_;
};

}  // namespace host
