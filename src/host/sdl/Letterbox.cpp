/*
 * One scale and one offset, fixed at construction, map points between output and canvas in both
 * directions.
 */
#include "host/sdl/Letterbox.hpp"

#include <algorithm>

namespace host::sdl {

Letterbox::Letterbox(float outputWidth, float outputHeight, float canvasWidth, float canvasHeight) {
    if (outputWidth <= 0 || outputHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) {
        scale_ = 0;
        return;
    }
    // The smaller ratio fits the whole canvas: 500 by 250 in 1000 by 1000 gives min(2, 4) = 2,
    // with bars 250 high.
    scale_ = std::min(outputWidth / canvasWidth, outputHeight / canvasHeight);
    const float w = canvasWidth * scale_, h = canvasHeight * scale_;
    viewport_ = {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

Vec2 Letterbox::toCanvas(Vec2 outputPoint) const {
    // Avoids dividing by a zero scale.
    if (scale_ <= 0) return {};
    return {(outputPoint.x - viewport_.x) / scale_, (outputPoint.y - viewport_.y) / scale_};
}

Vec2 Letterbox::toOutput(Vec2 canvasPoint) const {
    return {viewport_.x + canvasPoint.x * scale_, viewport_.y + canvasPoint.y * scale_};
}

}  // namespace host::sdl
