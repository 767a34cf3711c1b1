/*
 * Plain float arithmetic in one header: points and sizes, colour channels, axis-aligned boxes, and
 * the affine maps that carry points and boxes from a child's space to its parent's. Operations
 * return new values and change nothing in place. A transform is built by compose, chained with
 * operator*, then applied to points, directions or whole rectangles; inverse leads back the other
 * way.
 */
#pragma once
// Small value types shared by the whole host: vectors, colours, rectangles.

#include <algorithm>
#include <cmath>

namespace host {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
    // With y down, a positive angle turns clockwise on screen: (1, 0) by 90 degrees gives about
    // (0, 1), which is below.
    Vec2 rotated(float degrees) const {
        const float r = degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static constexpr Color hex(unsigned rgb, float alpha = 1) {
        // 0xFF8000 gives r = 1, g = 128 / 255 = 0.502 and b = 0; bits above the low 24 are masked
        // off.
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// Axis-aligned rectangle in canvas pixels: min corner and size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    // Edges count as inside here, while overlaps is strict: a point on a shared border is in both
    // rectangles, yet the two do not overlap.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr bool overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace host

namespace host {

// 2D affine transform: maps local points to the parent's space (canvas pixels, y down).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a*x + c*y + tx ; y' = b*x + d*y + ty

    // Scales first, then rotates, then moves; (a, b) and (c, d) are where the local x and y axes
    // land.
    static Affine compose(Vec2 position, float rotationDegrees, Vec2 scale) {
        const float r = rotationDegrees * 3.14159265358979f / 180.0f;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out tx and ty, since a direction or a size does not change when the origin moves.
    constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right-hand side acts first: (parent * child).apply(p) is parent.apply(child.apply(p)),
    // up to rounding.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        const float det = a * d - b * c;
        // A zero scale on either axis flattens the plane and cannot be undone; the all-zero result
        // sends every point to (0, 0) instead of dividing by zero.
        if (det == 0) return {0, 0, 0, 0, 0, 0};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The old translation goes through the inverted matrix and is negated, so that (tx, ty)
        // maps back to (0, 0).
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The axis-aligned bounds of a rectangle once mapped.
    Rect bounds(const Rect& r) const {
        // All four corners are mapped because a rotation or a negative scale can make any of them
        // the extreme one.
        const Vec2 corners[4] = {apply({r.x, r.y}), apply({r.x + r.w, r.y}), apply({r.x, r.y + r.h}),
                                 apply({r.x + r.w, r.y + r.h})};
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& corner : corners) {
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }
    // Read from the mapped x axis alone, so a negative x scale shows up as a half turn.
    float rotationDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
    // Lengths of the mapped axes, so a mirrored axis loses its sign.
    Vec2 scale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

}  // namespace host
