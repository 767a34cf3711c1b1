/*
 * Gathers a frame's draw calls and works out which of them still matter. Adding a call gives it
 * bounds, the widest area it may touch, while its cover is the narrowest area it surely hides: one
 * rounds outward, the other inward, so a call counts as hidden only when nothing of it can show.
 * Hidden calls are found by walking from the last drawn to the first and testing bounds against
 * the covers gathered on the way.
 */
#include "host/sdl/DrawFrame.hpp"

#include <algorithm>
#include <cmath>

namespace host::sdl {

namespace {

bool whole(float v) { return std::floor(v) == v; }

// The pixels from `from` to `from + size` that a renderer surely fills. SDL's software
// renderer truncates the corner and the size apart, a GPU fills the pixels whose centres lie
// inside: both fill from the corner rounded up, and to the far edge rounded down when the corner
// is whole, else to one pixel short of it.
void coveredSpan(float from, float size, int& lo, int& hi) {
    lo = static_cast<int>(std::ceil(from));
    // `hi` is exclusive: size 20 from 10 gives 10 to 30, but from 10.5 it gives 11 to 29.
    hi = static_cast<int>(std::floor(from + size)) - (whole(from) ? 0 : 1);
}

// From the smallest to the largest coordinate, a pixel of margin beyond either rounding.
SDL_Rect around(float x0, float y0, float x1, float y1) {
    const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
    // From 10.2 to 20.5 gives left 9 and width 13, so the right edge is 22.
    return {left, top, static_cast<int>(std::ceil(x1)) + 1 - left, static_cast<int>(std::ceil(y1)) + 1 - top};
}

bool inside(const SDL_Rect& inner, const SDL_Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool sameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool sameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && sameColor(a.color, b.color) &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

}  // namespace

bool DrawCall::solid() const {
    if (!upright || color.a != 255) return false;
    SDL_Rect opaque{};
    // An empty opaque box intersects nothing, so a textured call without one is never solid.
    return !textured() || (SDL_IntersectRect(&opaqueBox, &source, &opaque) && sameRect(opaque, source));
}

SDL_Rect DrawCall::cover() const {
    if (!upright || color.a != 255) return {};
    SDL_FRect covered = target;
    int marginX = 0, marginY = 0;
    if (textured()) {
        SDL_Rect box{};
        if (!SDL_IntersectRect(&opaqueBox, &source, &box)) return {};
        // Output pixels per texel. The intersection above was not empty, so the source has a width
        // and a height to divide by.
        const float sx = target.w / static_cast<float>(source.w), sy = target.h / static_cast<float>(source.h);
        // Mirrored, the box lies as far from the other side.
        const int left = flip & SDL_FLIP_HORIZONTAL ? source.x + source.w - box.x - box.w : box.x - source.x;
        const int top = flip & SDL_FLIP_VERTICAL ? source.y + source.h - box.y - box.h : box.y - source.y;
        covered = {target.x + static_cast<float>(left) * sx, target.y + static_cast<float>(top) * sy,
                   static_cast<float>(box.w) * sx, static_cast<float>(box.h) * sy};
        // Scaled, a filtered pixel at the box's edge takes in the texels just beyond it.
        if (static_cast<float>(source.w) != target.w) marginX = static_cast<int>(std::ceil(std::max(sx, 1.0f)));
        // Enlarged three times, the margin is 3 pixels, the size of one texel; shrunk, it is still
        // 1.
        if (static_cast<float>(source.h) != target.h) marginY = static_cast<int>(std::ceil(std::max(sy, 1.0f)));
    }
    int left = 0, right = 0, top = 0, bottom = 0;
    coveredSpan(covered.x, covered.w, left, right);
    coveredSpan(covered.y, covered.h, top, bottom);
    left += marginX;
    right -= marginX;
    top += marginY;
    bottom -= marginY;
    // Rounding and margins can use up a small box entirely, leaving nothing that is surely
    // covered.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

void DrawFrame::add(DrawCall call, const SDL_Vertex* vertices, std::size_t count) {
    if (call.upright) {
        call.bounds =
            around(call.target.x, call.target.y, call.target.x + call.target.w, call.target.y + call.target.h);
    } else if (count > 0) {
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (std::size_t i = 1; i < count; ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            x1 = std::max(x1, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            y1 = std::max(y1, vertices[i].position.y);
        }
        call.bounds = around(x0, y0, x1, y1);
        // An index rather than a pointer, since the shared array may move as it grows.
        call.first = vertices_.size();
        call.count = count;
        vertices_.insert(vertices_.end(), vertices, vertices + count);
    }
    calls_.push_back(call);
}

bool DrawFrame::same(const DrawCall& mine, const DrawFrame& other, const DrawCall& theirs) const {
    if (mine.texture != theirs.texture || mine.serial != theirs.serial || mine.surface != theirs.surface ||
        !sameColor(mine.color, theirs.color) || mine.upright != theirs.upright)
        return false;
    if (mine.upright)
        return sameRect(mine.source, theirs.source) && mine.target.x == theirs.target.x &&
               mine.target.y == theirs.target.y && mine.target.w == theirs.target.w &&
               mine.target.h == theirs.target.h && mine.flip == theirs.flip;
    // `first` is left out of the comparison: the same triangles may start at another index in the
    // other frame, so the vertices themselves are compared.
    return mine.count == theirs.count &&
           std::equal(vertices(mine), vertices(mine) + mine.count, other.vertices(theirs), sameVertex);
}

std::size_t DrawFrame::sharedPrefix(const DrawFrame& other) const {
    const std::size_t n = std::min(calls_.size(), other.calls_.size());
    std::size_t i = 0;
    while (i < n && same(calls_[i], other, other.calls_[i])) ++i;
    // Counting stops at the first difference, even if later calls match again: with only the third
    // of five calls changed, the answer is 2.
    return i;
}

void DrawFrame::dropHidden(const SDL_Rect& clip, const std::function<bool(DrawCall&)>& shows) {
    covers_.clear();
    hidden_.assign(calls_.size(), false);
    for (std::size_t i = calls_.size(); i-- > 0;) {
        DrawCall& call = calls_[i];
        SDL_Rect shown{};
        // The cheap tests come first, so `shows` is asked only about calls that are still in view.
        // One cover alone must contain the whole visible part; two that hide it only together do
        // not count.
        if (!SDL_IntersectRect(&call.bounds, &clip, &shown) ||
            std::any_of(covers_.begin(), covers_.end(), [&](const SDL_Rect& c) { return inside(shown, c); }) ||
            (shows && !shows(call))) {
            hidden_[i] = true;
            continue;
        }
        // Taken after `shows` has run, because that may have changed the call in place.
        const SDL_Rect cover = call.cover();
        SDL_Rect covered{};
        if (SDL_IntersectRect(&cover, &clip, &covered)) covers_.push_back(covered);
    }
    // Closes the gaps in place, keeping the drawing order. The vertices of dropped calls stay in
    // the array, so the indices of the kept ones remain valid.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i)
        if (!hidden_[i]) calls_[kept++] = calls_[i];
    calls_.resize(kept);
}

// Asks from the first call to the last, the reverse of `dropHidden`. Writing never gets ahead of
// reading, so no call is overwritten before it was asked about.
void DrawFrame::keepIf(const std::function<bool(DrawCall&)>& shows) {
    std::size_t kept = 0;
    for (DrawCall& call : calls_)
        if (shows(call)) calls_[kept++] = call;
    calls_.resize(kept);
}

}  // namespace host::sdl
