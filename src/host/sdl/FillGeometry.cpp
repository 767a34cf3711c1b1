/*
 * Cuts a rectangle and its texture coordinates together, so a partly filled image is cropped
 * rather than squeezed. build() clamps the amount, then sends straight fills to addQuad() and
 * wedges to radial(), which walks the rim of a unit square and maps its points through
 * squarePoint(). fit() works on the rectangle alone, before a fill is built from it.
 */
#include "host/sdl/FillGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace host::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Unit-square coordinates (-1..1 from the centre, y down) to the rectangle.
FillVertex squarePoint(const Rect& r, Vec2 p) {
    return {{r.x + (p.x + 1) * r.w / 2, r.y + (p.y + 1) * r.h / 2}, {(p.x + 1) / 2, (p.y + 1) / 2}};
}

// Where a ray from the centre leaves the unit square; degrees clockwise from straight up.
Vec2 edgePoint(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const Vec2 d{std::sin(r), -std::cos(r)};
    // Never zero, as one component is always at least 0.7. At 30 degrees (0.5, -0.87) becomes
    // (0.58, -1), on the top edge.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return {d.x / m, d.y / m};
}

void addQuad(std::vector<FillVertex>& out, const Rect& r, float u0, float v0, float u1, float v1) {
    const FillVertex a{{r.x, r.y}, {u0, v0}}, b{{r.x + r.w, r.y}, {u1, v0}};
    const FillVertex c{{r.x + r.w, r.y + r.h}, {u1, v1}}, d{{r.x, r.y + r.h}, {u0, v1}};
    // DrawListRenderer::addCall() takes vertices 0 and 2 as opposite corners, so this order
    // matters.
    out.insert(out.end(), {a, b, c, a, c, d});
}

std::vector<FillVertex> radial(const Rect& rect, float amount, int origin, bool clockwise) {
    const float sweep = 360.0f * amount;
    // Quarter turns from the top, wrapped for any integer: -1 becomes 3, or 270 degrees.
    const float start = 90.0f * static_cast<float>(((origin % 4) + 4) % 4);
    // Counter-clockwise is the same wedge walked from its other end.
    const float from = clockwise ? start : start - sweep;
    const float to = from + sweep;
    // A clockwise quarter from the top gives rim points at 0, 45 and 90 degrees, hence two
    // triangles.
    std::vector<Vec2> rim{edgePoint(from)};
    // Corners sit at 45 + 90k degrees; each one passed bends the rim.
    for (float corner = 45.0f + 90.0f * std::floor((from - 45.0f) / 90.0f + 1); corner < to; corner += 90.0f)
        rim.push_back(edgePoint(corner));
    rim.push_back(edgePoint(to));
    std::vector<FillVertex> out;
    const FillVertex centre = squarePoint(rect, {0, 0});
    for (std::size_t i = 0; i + 1 < rim.size(); ++i)
        out.insert(out.end(), {centre, squarePoint(rect, rim[i]), squarePoint(rect, rim[i + 1])});
    return out;
}

}  // namespace

std::vector<FillVertex> FillGeometry::build(const Rect& rect, FillMethod method, float amount, int origin,
                                            bool clockwise) {
    // NaN would pass through the clamp and fail both tests below, so it counts as empty.
    const float a = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    std::vector<FillVertex> out;
    if (method == FillMethod::None || a >= 1) {
        addQuad(out, rect, 0, 0, 1, 1);
        return out;
    }
    if (a <= 0) return out;
    switch (method) {
        case FillMethod::Horizontal: {
            // A quarter of a 200-wide rectangle is 50 wide; from the right it starts at 150, with
            // u from 0.75 to 1.
            const float w = rect.w * a;
            if (origin == 1)
                addQuad(out, {rect.x + rect.w - w, rect.y, w, rect.h}, 1 - a, 0, 1, 1);
            else
                addQuad(out, {rect.x, rect.y, w, rect.h}, 0, 0, a, 1);
            break;
        }
        case FillMethod::Vertical: {
            const float h = rect.h * a;
            if (origin == 1)
                addQuad(out, {rect.x, rect.y, rect.w, h}, 0, 0, 1, a);
            else
                addQuad(out, {rect.x, rect.y + rect.h - h, rect.w, h}, 0, 1 - a, 1, 1);
            break;
        }
        case FillMethod::Radial360: return radial(rect, a, origin, clockwise);
        case FillMethod::None: break;
    }
    return out;
}

Rect FillGeometry::fit(const Rect& rect, float aspect) {
    if (aspect <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
    // A 400x100 rectangle with aspect 2 is too wide: the result is 200 wide, moved in by 100.
    if (rect.w / rect.h > aspect) {
        const float w = rect.h * aspect;
        return {rect.x + (rect.w - w) / 2, rect.y, w, rect.h};
    }
    const float h = rect.w / aspect;
    return {rect.x, rect.y + (rect.h - h) / 2, rect.w, h};
}

}  // namespace host::sdl
