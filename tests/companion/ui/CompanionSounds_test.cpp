/*
 * Runs every listed sound through the same checks: it exists, is made once, keeps within its
 * length limit, and is audible without being loud. The table pairs each sound with its maker
 * function and its longest allowed length, so a new sound needs only a new row.
 */
#include "companion/ui/CompanionSounds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Orvex::Framework::UI::CompanionSounds;

TEST(CompanionSoundsTest, ShortSoftClickFreeAndMadeOnce) {
    struct Case {
        const char* name;
        CompanionSounds::Clip (*make)();
        double longest;  // seconds
    };
    const Case cases[] = {
        {"show", &CompanionSounds::PanelShow, 0.3},       {"hide", &CompanionSounds::PanelHide, 0.3},
        {"progress", &CompanionSounds::AlertProgress, 2}, {"success", &CompanionSounds::AlertSuccess, 1},
        {"error", &CompanionSounds::AlertError, 1},       {"key", &CompanionSounds::Key, 0.08},
        {"click", &CompanionSounds::Click, 0.15},         {"wipe", &CompanionSounds::SplashWipe, 0.6},
        {"chime", &CompanionSounds::SplashChime, 1.2},
    };
    for (const Case& c : cases) {
        // A missing clip ends the test here, before anything below dereferences it.
        const CompanionSounds::Clip clip = c.make();
        ASSERT_TRUE(clip) << c.name;
        // A second call must return the same clip object, not an equal copy.
        EXPECT_EQ(c.make(), clip) << c.name;
        EXPECT_GT(clip->lengthSeconds(), 0.01) << c.name;
        EXPECT_LE(clip->lengthSeconds(), c.longest) << c.name;
        const auto& s = clip->samples();
        float peak = 0;
        // The peak is the largest absolute sample, so negative swings count as well.
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f) << c.name;  // heard
        EXPECT_LE(peak, 0.5f) << c.name;   // never loud
        // Starts and ends at rest, so neither its start nor a loop clicks.
        EXPECT_LT(std::abs(s.front()), 0.01f) << c.name;
        EXPECT_LT(std::abs(s.back()), 0.01f) << c.name;
    }
}

}  // namespace
