#pragma once
// The part of an image's rectangle that its fill shows, as triangles with texture coordinates,
// in the element's own space. Radial fills sweep by angle around the centre, measured in the
// rectangle's unit square, so an eighth always ends at a corner whatever the proportions.

#include <vector>

#include "host/DrawList.hpp"
#include "host/Math.hpp"

namespace host::sdl {

struct FillVertex {
    Vec2 position;
    Vec2 uv;
};

class FillGeometry {
public:
    // Triangles, three vertices each; none for an empty fill.
    static std::vector<FillVertex> build(const Rect& rect, FillMethod method, float amount, int origin, bool clockwise);
    // The largest rectangle of the given proportions (width / height) centred inside `rect`.
    static Rect fit(const Rect& rect, float aspect);
};

}  // namespace host::sdl
