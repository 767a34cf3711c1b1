#include "scenes/parts/GameSounds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Measure {
    float peak = 0;
    double rms = 0;
};

Measure measure(const std::vector<float>& s) {
    Measure m;
    double sum = 0;
    for (float v : s) {
        m.peak = std::max(m.peak, std::abs(v));
        sum += static_cast<double>(v) * v;
    }
    m.rms = s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
    return m;
}

struct Case {
    const char* name;
    GameSounds::Clip (*make)();
    bool loops;
};

const Case kClips[] = {
    {"click", GameSounds::Click, false},
    {"close", GameSounds::Close, false},
    {"OK", GameSounds::OK, false},
    {"filled", GameSounds::Filled, true},
    {"star", GameSounds::Star, false},
    {"cashRegister", GameSounds::CashRegister, false},
    {"correct", GameSounds::Correct, false},
    {"wrong", GameSounds::Wrong, false},
    {"menuTheme", GameSounds::MenuTheme, true},
    {"tutorialTheme", GameSounds::TutorialTheme, true},
    {"gameplayTheme", GameSounds::GameplayTheme, true},
};

bool isTheme(const Case& c) { return c.loops && c.make != GameSounds::Filled; }

// Room left under full scale, so a theme and an effect played together stay clean.
constexpr float kHeadroom = 0.7f;

TEST(GameSounds, EveryClipIsHeardWithoutClipping) {
    for (const Case& c : kClips) {
        SCOPED_TRACE(c.name);
        const GameSounds::Clip clip = c.make();
        ASSERT_NE(clip, nullptr);
        const Measure m = measure(clip->samples());
        EXPECT_GT(m.peak, 0.15f);
        EXPECT_GT(m.rms, 0.03);
        EXPECT_LT(m.peak, kHeadroom);
        // Effects are short; themes are short loops too, but whole tunes.
        if (isTheme(c)) {
            EXPECT_GT(clip->lengthSeconds(), 8.0);
            EXPECT_LT(clip->lengthSeconds(), 90.0);
        } else {
            EXPECT_LT(clip->lengthSeconds(), c.loops ? 2.0 : 1.0);
        }
    }
}

// Every clip starts and ends at rest; a loop also meets itself without a jump, which the ear
// hears as a click at every turn.
TEST(GameSounds, ClipsStartAndEndAtRestAndLoopsMeetWithoutAClick) {
    for (const Case& c : kClips) {
        SCOPED_TRACE(c.name);
        const std::vector<float>& s = c.make()->samples();
        ASSERT_GT(s.size(), 2u);
        EXPECT_LT(std::abs(s.front()), 1e-3f);
        EXPECT_LT(std::abs(s.back()), 1e-3f);
        if (!c.loops) continue;
        // Across the seam the wave moves no more than it usually does from one sample to the next.
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), steps[steps.size() / 2]);
    }
}

// A loop that fades to silence long before its end leaves a gap at each turn.
TEST(GameSounds, ThemesKeepPlayingUpToTheirLoopPoint) {
    for (const Case& c : kClips) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        const GameSounds::Clip clip = c.make();
        const std::vector<float>& s = clip->samples();
        const auto window = static_cast<std::size_t>(clip->sampleRate() / 4);
        const double whole = measure(s).rms;
        const std::vector<float> head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(window));
        const std::vector<float> tail(s.end() - static_cast<std::ptrdiff_t>(window), s.end());
        EXPECT_GT(measure(head).rms, whole / 4);
        EXPECT_GT(measure(tail).rms, whole / 8);
    }
}

}  // namespace
