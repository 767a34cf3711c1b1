/*
 * Pins down what callers may rely on from the host's random generator: repeatable sequences,
 * integer ranges that leave out their upper end, and float ranges that stay within both ends. Each
 * test seeds its own generators with fixed numbers, so a failure repeats on the next run and no
 * state passes between tests. The range tests draw 10000 values per case and judge the extremes
 * they saw.
 */
#include "host/Random.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace {

using host::Random;

// Interleaves the three kinds of draw, so equal results also show that each kind advances the
// generator in the same way for the same seed.
std::vector<float> mixedDraws(Random& random) {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(static_cast<float>(random.range(0, 1000)));
        out.push_back(random.range(-5.0f, 5.0f));
        out.push_back(random.value());
    }
    return out;
}

TEST(RandomTest, TheSameSeedRepeatsTheSequence) {
    Random first(42);
    Random second(42);
    const auto sequence = mixedDraws(first);
    EXPECT_EQ(mixedDraws(second), sequence);

    first.seed(42);
    EXPECT_EQ(mixedDraws(first), sequence);

    Random other(43);
    EXPECT_NE(mixedDraws(other), sequence);
}

TEST(RandomTest, IntegerRangeNeverYieldsItsUpperEndAndCoversEveryOtherValue) {
    struct Case {
        int min;
        int max;
    };
    // Widths run from 1 to 4, so c.max - c.min cannot overflow even next to INT_MAX, and 10000
    // draws are plenty to meet each value.
    for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{7, 8}, Case{INT_MAX - 3, INT_MAX}, Case{INT_MIN, INT_MIN + 2}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        Random random(7);
        std::map<int, int> seen;
        for (int i = 0; i < 10000; ++i) ++seen[random.range(c.min, c.max)];
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min));
        EXPECT_EQ(seen.begin()->first, c.min);
        EXPECT_EQ(seen.rbegin()->first, c.max - 1);
    }
}

TEST(RandomTest, EmptyRangesYieldTheirLowerEnd) {
    Random random(1);
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.range(3.0f, 1.0f), 3.0f);
}

TEST(RandomTest, FloatDrawsStayBetweenBothEnds) {
    struct Case {
        float min;
        float max;
    };
    for (const Case c : {Case{0.0f, 1.0f}, Case{-0.1f, 0.3f}, Case{1e-3f, 1e30f}, Case{-FLT_MAX, FLT_MAX}}) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
        Random random(3);
        // Both start at the opposite end, so the first draw replaces them.
        float lowest = c.max;
        float highest = c.min;
        for (int i = 0; i < 10000; ++i) {
            const float drawn = random.range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(drawn));
            ASSERT_GE(drawn, c.min);
            ASSERT_LE(drawn, c.max);
            lowest = std::fmin(lowest, drawn);
            highest = std::fmax(highest, drawn);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LT(lowest, c.min + (c.max / 2 - c.min / 2) / 2);
        // Halving each end before subtracting keeps -FLT_MAX to FLT_MAX finite, where max - min
        // would be infinite. For 0 to 1 the limits are 0.25 and 0.75.
        EXPECT_GT(highest, c.max - (c.max / 2 - c.min / 2) / 2);
    }
    Random random(5);
    for (int i = 0; i < 10000; ++i) {
        const float drawn = random.value();
        ASSERT_GE(drawn, 0.0f);
        ASSERT_LE(drawn, 1.0f);
    }
}

}  // namespace
