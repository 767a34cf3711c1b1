// The canvas fitted into windows of any shape, and points taken both ways through the fit.

#include <gtest/gtest.h>

#include "host/Host.hpp"
#include "host/sdl/Letterbox.hpp"

namespace {

using host::Rect;
using host::Vec2;
using host::sdl::Letterbox;

// The fit takes the smaller of the two ratios of output to canvas, then splits the space left over
// evenly into bars. Each case here states an output size with the scale and viewport it must give,
// in output pixels, and the tests after the table check the mapping of points that rests on those
// two values.
struct FitCase {
    const char* name;
    float width, height;
    float scale;
    Rect viewport;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, ScalesTheWholeCanvasInAndCentresIt) {
    const FitCase& c = GetParam();
    const Letterbox box(c.width, c.height, host::Host::kCanvasWidth, host::Host::kCanvasHeight);
    EXPECT_FLOAT_EQ(box.scale(), c.scale);
    EXPECT_FLOAT_EQ(box.viewport().x, c.viewport.x);
    EXPECT_FLOAT_EQ(box.viewport().y, c.viewport.y);
    EXPECT_FLOAT_EQ(box.viewport().w, c.viewport.w);
    EXPECT_FLOAT_EQ(box.viewport().h, c.viewport.h);
}

// For the widest case the ratios are 3440 / 1280 = 2.6875 and 1440 / 720 = 2. The smaller wins,
// the canvas becomes 2560 wide, and (3440 - 2560) / 2 = 440 is left on each side.
INSTANTIATE_TEST_SUITE_P(Windows, LetterboxFit,
                         ::testing::Values(FitCase{"Exact", 1280, 720, 1, {0, 0, 1280, 720}},
                                           FitCase{"DoubledHighDensity", 2560, 1440, 2, {0, 0, 2560, 1440}},
                                           FitCase{"TallerBarsAboveAndBelow", 1920, 1200, 1.5f, {0, 60, 1920, 1080}},
                                           FitCase{"Square", 1000, 1000, 0.78125f, {0, 218.75f, 1000, 562.5f}},
                                           FitCase{"WiderBarsAtTheSides", 3440, 1440, 2, {440, 0, 2560, 1440}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Letterbox, MapsPointsToTheCanvasAndBack) {
    const Letterbox box(3440, 1440, host::Host::kCanvasWidth, host::Host::kCanvasHeight);
    EXPECT_EQ(box.toCanvas({440, 0}), Vec2(0, 0));
    EXPECT_EQ(box.toCanvas({3000, 1440}), Vec2(1280, 720));
    // Mapping back takes off the bar and divides by the scale: (1720 - 440) / 2 = 640.
    EXPECT_EQ(box.toCanvas({1720, 720}), Vec2(640, 360));
    // A point on a bar lies outside the canvas, so nothing there is hit.
    EXPECT_LT(box.toCanvas({100, 720}).x, 0);
    // The middle point goes out to (687, 912.5) and must come back unchanged but for rounding.
    for (const Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 456.25f}, Vec2{1280, 720}}) {
        const Vec2 back = box.toCanvas(box.toOutput(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
    // The transform and the point mapping must agree, or drawing and pointer input would part
    // ways.
    EXPECT_EQ(box.transform().apply({640, 360}), box.toOutput({640, 360}));
}

// The scale is 0 here, so a plain division by it would give no finite point. The mapping answers
// (0, 0) instead.
TEST(Letterbox, AnEmptyWindowHasNoCanvas) {
    const Letterbox box(0, 0, host::Host::kCanvasWidth, host::Host::kCanvasHeight);
    EXPECT_EQ(box.scale(), 0);
    EXPECT_EQ(box.toCanvas({10, 10}), Vec2(0, 0));
}

}  // namespace
