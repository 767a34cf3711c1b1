#pragma once
// Where the fixed-size canvas sits in a window of any size: scaled to fit whole, centred, with
// bars on the two sides that are left over. Sizes are in output pixels.

#include "host/Math.hpp"

namespace host::sdl {

class Letterbox {
public:
    Letterbox() = default;
    // A window of zero size (minimised) keeps a scale of 0 and maps every point to the origin.
    Letterbox(float outputWidth, float outputHeight, float canvasWidth, float canvasHeight);

    float scale() const { return scale_; }
    // The canvas's area in the output.
    Rect viewport() const { return viewport_; }
    Vec2 toCanvas(Vec2 outputPoint) const;
    Vec2 toOutput(Vec2 canvasPoint) const;
    // The canvas-to-output transform, for drawing.
    Affine transform() const { return {scale_, 0, 0, scale_, viewport_.x, viewport_.y}; }

private:
    float scale_ = 1;
    Rect viewport_;
};

}  // namespace host::sdl
