// What part of an image a fill shows: straight fills from each side and radial sweeps.

#include <gtest/gtest.h>

#include <cmath>

#include "host/sdl/FillGeometry.hpp"

namespace {

using host::FillMethod;
using host::Rect;
using host::sdl::FillGeometry;
using host::sdl::FillVertex;

// Checks the triangles that a fill makes out of a rectangle, by what they cover instead of by
// their exact order. Two measures carry most tests: the summed area and the bounding box, which
// together show that the right part is filled without gaps or overlaps. A third check ties each
// vertex's texture coordinate to its position, so that a fill cuts the picture and does not
// squeeze it. This rectangle is not square, so a mix-up of width and height shows in the numbers.
constexpr Rect kRect{-100, -50, 200, 100};  // around the pivot, twice as wide as high

// Half the cross product of two edges for each three vertices, made positive so that winding does
// not matter. Overlapping triangles count twice, which makes an overlap show as too large an area.
// An empty list gives 0.
float area(const std::vector<FillVertex>& triangles) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = triangles[i].position, b = triangles[i + 1].position, c = triangles[i + 2].position;
        sum += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

// The start values lie far outside any rectangle used here. An empty list gives a negative width
// and height, which matches no expected rectangle.
Rect bounds(const std::vector<FillVertex>& triangles) {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& v : triangles) {
        minX = std::min(minX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxX = std::max(maxX, v.position.x);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The texture follows the rectangle: every vertex shows the part of the picture under it.
void expectTextureFollows(const std::vector<FillVertex>& triangles) {
    for (const auto& v : triangles) {
        // For example, a u of 0.25 belongs at x = -100 + 0.25 * 200 = -50.
        EXPECT_NEAR(v.position.x, kRect.x + v.uv.x * kRect.w, 1e-3);
        EXPECT_NEAR(v.position.y, kRect.y + v.uv.y * kRect.h, 1e-3);
    }
}

// The origin's meaning depends on the method: for horizontal fills 0 is the left and 1 the right,
// for vertical ones 0 is the bottom and 1 the top.
struct StraightCase {
    const char* name;
    FillMethod method;
    float amount;
    int origin;
    Rect shown;
};

class StraightFill : public ::testing::TestWithParam<StraightCase> {};

TEST_P(StraightFill, ShowsTheStripFromItsOrigin) {
    const StraightCase& c = GetParam();
    const auto triangles = FillGeometry::build(kRect, c.method, c.amount, c.origin, true);
    // Two triangles, also for a radial fill of the full amount, which comes out as the plain
    // rectangle.
    ASSERT_EQ(triangles.size(), 6u);
    const Rect b = bounds(triangles);
    EXPECT_NEAR(b.x, c.shown.x, 1e-3);
    EXPECT_NEAR(b.y, c.shown.y, 1e-3);
    EXPECT_NEAR(b.w, c.shown.w, 1e-3);
    EXPECT_NEAR(b.h, c.shown.h, 1e-3);
    EXPECT_NEAR(area(triangles), c.shown.w * c.shown.h, 1e-2);
    expectTextureFollows(triangles);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, StraightFill,
    ::testing::Values(StraightCase{"NoneIsWhole", FillMethod::None, 0.3f, 0, kRect},
                      StraightCase{"FromTheLeft", FillMethod::Horizontal, 0.25f, 0, {-100, -50, 50, 100}},
                      StraightCase{"FromTheRight", FillMethod::Horizontal, 0.25f, 1, {50, -50, 50, 100}},
                      // y grows downward: the bottom is the larger y.
                      StraightCase{"FromTheBottom", FillMethod::Vertical, 0.3f, 0, {-100, 20, 200, 30}},
                      StraightCase{"FromTheTop", FillMethod::Vertical, 0.3f, 1, {-100, -50, 200, 30}},
                      StraightCase{"FullRadial", FillMethod::Radial360, 1.0f, 0, kRect}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(FillGeometry, AnEmptyOrUnreadableFillShowsNothing) {
    for (const FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        EXPECT_TRUE(FillGeometry::build(kRect, m, 0, 0, true).empty());
        // Comparisons with NaN are false, so a check for amounts at or below zero would not catch
        // it by itself.
        EXPECT_TRUE(FillGeometry::build(kRect, m, std::nanf(""), 0, true).empty());
    }
}

TEST(FillGeometry, RadialSweepsCoverTheirShareAtEveryEighth) {
    // Eighths end on corners or edge middles, where the share of the area equals the amount.
    for (int eighths = 1; eighths <= 8; ++eighths)
        for (const int origin : {0, 1, 2, 3})
            for (const bool clockwise : {true, false}) {
                // An eighth from the top ends on a corner: the triangle with sides 100 and 50 has
                // an area of 2500, an eighth of 20000.
                const float amount = static_cast<float>(eighths) / 8;
                const auto triangles = FillGeometry::build(kRect, FillMethod::Radial360, amount, origin, clockwise);
                EXPECT_NEAR(area(triangles), amount * kRect.w * kRect.h, 1e-1)
                    << eighths << "/8 from " << origin << (clockwise ? " clockwise" : " counter-clockwise");
                expectTextureFollows(triangles);
            }
}

// Origins go clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. A quarter sweep from the
// middle of a side ends at the middle of the next one, so it fills exactly one quadrant.
struct QuarterCase {
    const char* name;
    int origin;
    bool clockwise;
    Rect quadrant;
};

class RadialQuarter : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(RadialQuarter, LiesInTheQuadrantItSweeps) {
    const QuarterCase& c = GetParam();
    const Rect b = bounds(FillGeometry::build(kRect, FillMethod::Radial360, 0.25f, c.origin, c.clockwise));
    EXPECT_NEAR(b.x, c.quadrant.x, 1e-3);
    EXPECT_NEAR(b.y, c.quadrant.y, 1e-3);
    EXPECT_NEAR(b.w, c.quadrant.w, 1e-3);
    EXPECT_NEAR(b.h, c.quadrant.h, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Origins, RadialQuarter,
                         ::testing::Values(QuarterCase{"TopClockwise", 0, true, {0, -50, 100, 50}},
                                           QuarterCase{"TopCounterClockwise", 0, false, {-100, -50, 100, 50}},
                                           QuarterCase{"RightClockwise", 1, true, {0, 0, 100, 50}},
                                           QuarterCase{"BottomClockwise", 2, true, {-100, 0, 100, 50}},
                                           QuarterCase{"LeftClockwise", 3, true, {-100, -50, 100, 50}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FillGeometry, ARadialSweepEndsOnTheEdgeAtItsAngle) {
    // A tenth of a turn from the top, clockwise: 36 degrees, on the top edge of the unit square.
    const auto triangles = FillGeometry::build(kRect, FillMethod::Radial360, 0.1f, 0, true);
    // The sweep ends before the first corner, so a single triangle is enough and its third vertex
    // is where the sweep ends.
    ASSERT_EQ(triangles.size(), 3u);
    const auto end = triangles[2].position;
    EXPECT_NEAR(end.y, kRect.y, 1e-3);
    // The tangent of 36 degrees is about 0.727, which stretched to the half width of 100 gives
    // about 72.7, still short of the corner at 100.
    EXPECT_NEAR(end.x, std::tan(36.0f * 3.14159265f / 180) * kRect.w / 2, 1e-2);
}

TEST(FillGeometry, FitKeepsTheProportionsInsideTheRectangle) {
    // At 1:1 the height of 100 is the limit, and the square is centred in the width. At 4:1 the
    // width of 200 is the limit and the height becomes 50. A proportion of 0 cannot be fitted, so
    // the rectangle comes back as it was.
    const Rect square = FillGeometry::fit(kRect, 1);
    EXPECT_EQ(square, (Rect{-50, -50, 100, 100}));
    const Rect wide = FillGeometry::fit(kRect, 4);
    EXPECT_EQ(wide, (Rect{-100, -25, 200, 50}));
    EXPECT_EQ(FillGeometry::fit(kRect, 0), kRect);
}

}  // namespace
