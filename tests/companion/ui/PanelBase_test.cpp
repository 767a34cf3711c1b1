/*
 * Checks how PanelBase pops panels in and out, on a headless host whose clock moves one frame at a
 * time. TracedPanel notes the host time of each overridable, and PanelTest builds one that starts
 * hidden and has a clip for showing and one for hiding. Tests call Show or Hide, advance frames
 * and compare the element's scale with the static curves at the same fraction of the half-second
 * animation. Where a panel must have started before it is shown, a test first runs one frame;
 * ShowBeforeTheFirstFrameIsNotUndoneByTheStart covers the opposite order.
 */
#include "companion/ui/PanelBase.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "companion/support/CompanionState.hpp"
#include "host/AudioClip.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::PanelBase;
using Clip = std::shared_ptr<const host::AudioClip>;

constexpr float kFrame = host::headless::HeadlessHost::kFrameTime;

// Fills the clip with a constant 0.1 instead of zeros. The sample count is seconds times the
// default rate, cut to a whole number.
Clip silence(std::string name, double seconds) {
    return std::make_shared<const host::AudioClip>(
        std::move(name),
        std::vector<float>(static_cast<std::size_t>(seconds * host::AudioClip::kDefaultSampleRate), 0.1f));
}

// Notes when its overridables run, in host time.
struct TracedPanel : PanelBase {
    // One entry per call, so a size check also catches an overridable that runs twice.
    std::vector<double> starts, shows, hides;
    void OnStart() override { starts.push_back(host().time().time()); }
    void OnShow() override { shows.push_back(host().time().time()); }
    void OnHide() override { hides.push_back(host().time().time()); }
};

struct PanelTest : testsupport::CompanionTest {
    // Members are initialised in the order they are declared, and make reads h, e and both clips.
    // The panel therefore has to stay below all of them.
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    Clip showClip = silence("show", 1.0);
    Clip hideClip = silence("hide", 1.0);
    host::Element& e = h.createElement("Panel");
    TracedPanel& panel = make(true);

    TracedPanel& make(bool startsHidden) {
        // Stays open until the function returns, so startsHidden and the clips are set before the
        // scope ends.
        host::Host::BuildScope build(h);
        auto& p = e.add<TracedPanel>();
        p.startsHidden = startsHidden;
        p.showAudioCLip = showClip;
        p.hideAudioClip = hideClip;
        return p;
    }
    float scale() const { return e.localScale().x; }
    double now() const { return h.time().time(); }
    // The scale of every frame for `seconds`, one entry per frame.
    std::vector<float> scales(float seconds) {
        std::vector<float> out;
        // Adding 0.5 rounds to the nearest frame count: a quotient of 35.999 gives 36 frames,
        // where plain truncation would give 35.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            headless.frame();
            out.push_back(scale());
        }
        return out;
    }
    // Null as long as the element has no source. cachedAudioSource would add one, so checks that
    // nothing has played yet go through this instead.
    const host::AudioSource* source() const { return e.get<host::AudioSource>(); }
};

TEST(PanelCurves, KeysAndEasesBetweenThemWithFlatTangents) {
    struct Case {
        float time, show, hide;
    };
    // Between keys a and b: a + (b - a)(3s^2 - 2s^3); at the middle of a segment that is (a + b) / 2,
    // at a quarter a + (b - a) x 5/32 (the hide curve from 0.5 to 1).
    const Case cases[] = {
        {-1.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 1.0f},
        {0.125f, 0.625f, 1.125f},
        {0.25f, 1.25f, 1.25f},
        {0.375f, 1.0625f, 1.25f},
        {0.5f, 0.875f, 1.25f},
        {0.625f, 0.96875f, 1.0546875f},
        {0.75f, 1.0625f, 0.625f},
        {0.875f, 1.03125f, 0.1953125f},
        {1.0f, 1.0f, 0.0f},
        {2.0f, 1.0f, 0.0f},
    };
    // For example, the hide curve at 0.625 is a quarter into the segment from 1.25 to 0: 1.25 -
    // 1.25 x 5/32 = 1.0546875. The rows at -1 and 2 show that a curve holds its end values outside
    // 0 to 1.
    for (const Case& c : cases) {
        EXPECT_NEAR(PanelBase::showCurve.evaluate(c.time), c.show, 1e-5f) << c.time;
        EXPECT_NEAR(PanelBase::hideCurve.evaluate(c.time), c.hide, 1e-5f) << c.time;
    }
    // A quarter into the segment 0 -> 1.25: 1.25 x (3/16 - 2/64).
    EXPECT_NEAR(PanelBase::showCurve.evaluate(0.0625f), 1.25f * (3.0f / 16 - 2.0f / 64), 1e-5f);
    EXPECT_EQ(PanelBase::showCurve.keys().size(), 5u);
    EXPECT_EQ(PanelBase::hideCurve.keys().size(), 4u);
    // Zero tangents on both sides of each key are what make 3s^2 - 2s^3 the exact shape between
    // keys. They also keep the hide curve level between its two keys of 1.25.
    for (const auto* curve : {&PanelBase::showCurve, &PanelBase::hideCurve})
        for (const host::Keyframe& k : curve->keys()) {
            EXPECT_EQ(k.inTangent, 0.0f);
            EXPECT_EQ(k.outTangent, 0.0f);
        }
}

TEST_F(PanelTest, StartsHiddenSilentlyOrPopsInAtOnce) {
    headless.frame();
    EXPECT_FALSE(e.activeSelf());
    // The start runs even though the panel hides itself, but neither OnShow nor a sound comes with
    // it.
    EXPECT_EQ(panel.starts.size(), 1u);
    EXPECT_TRUE(panel.shows.empty());
    EXPECT_TRUE(source() == nullptr || !source()->isPlaying());

    host::Element& other = h.createElement("Shown");
    TracedPanel* shown = nullptr;
    {
        host::Host::BuildScope build(h);
        shown = &other.add<TracedPanel>();
        shown->startsHidden = false;
        shown->showAudioCLip = showClip;
    }
    headless.frame();
    EXPECT_TRUE(other.activeSelf());
    ASSERT_EQ(shown->shows.size(), 1u);  // a wait of 0 still waits for the task pass
    EXPECT_EQ(shown->cachedAudioSource().clip(), showClip);
    EXPECT_TRUE(shown->cachedAudioSource().isPlaying());
    // Slightly more than the half-second pop-in, so the scale has settled.
    headless.advance(0.55f);
    EXPECT_EQ(other.localScale(), (host::Vec2{1, 1}));
}

TEST_F(PanelTest, ShowWaitsItsDelayAtScaleZeroThenFollowsTheCurveToOne) {
    headless.frame();
    const double calledAt = now();
    panel.Show(0.5f);
    EXPECT_TRUE(e.activeSelf());
    EXPECT_EQ(scale(), 0.0f);

    headless.advance(0.45f);
    EXPECT_TRUE(panel.shows.empty());
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_TRUE(source() == nullptr || !source()->isPlaying());

    ASSERT_TRUE(headless.advanceUntil([&] { return !panel.shows.empty(); }, 0.2f));
    // OnShow can only run on a frame, so it may come up to one frame away from the 0.5 s asked
    // for; 1e-4 is for rounding.
    EXPECT_NEAR(panel.shows[0] - calledAt, 0.5, kFrame + 1e-4);
    EXPECT_EQ(panel.cachedAudioSource().clip(), showClip);
    EXPECT_TRUE(panel.cachedAudioSource().isPlaying());
    EXPECT_EQ(scale(), 0.0f);  // the pop-in's first frame is the curve's start

    // The frame that called OnShow still showed 0, so the first entry here is one frame into the
    // curve. That is why entry k is compared at k + 1 frames.
    const std::vector<float> seen = scales(0.6f);
    // Frame k after the start shows the curve at k frames of the half second.
    for (std::size_t k = 0; k + 1 < seen.size() && static_cast<float>(k + 1) * kFrame < 0.5f - 1e-4f; ++k)
        EXPECT_NEAR(seen[k], PanelBase::showCurve.evaluate((static_cast<float>(k) + 1) * kFrame / 0.5f), 1e-4f) << k;
    // The curve reaches 1.25 at a quarter of the half second. A frame need not fall exactly there,
    // so the highest sample is only required to come close.
    const float peak = *std::max_element(seen.begin(), seen.end());
    EXPECT_GT(peak, 1.23f);  // the overshoot to 1.25 around 0.125 s
    EXPECT_LE(peak, 1.25f);
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(panel.shows.size(), 1u);
}

TEST_F(PanelTest, HideSwellsShrinksThenCallsOnHideAndDeactivates) {
    headless.frame();
    panel.Show(0);
    headless.advance(0.6f);
    const double calledAt = now();
    panel.Hide();
    EXPECT_EQ(panel.cachedAudioSource().clip(), hideClip);
    EXPECT_TRUE(panel.cachedAudioSource().isPlaying());

    std::vector<float> seen;
    // The limit of one second makes a panel that stays active fail the checks below instead of
    // looping forever.
    while (e.activeSelf() && now() - calledAt < 1.0) {
        headless.frame();
        seen.push_back(scale());
    }
    ASSERT_EQ(panel.hides.size(), 1u);
    EXPECT_NEAR(panel.hides[0] - calledAt, 0.5, kFrame + 1e-4);
    EXPECT_FALSE(e.activeSelf());
    EXPECT_EQ(scale(), 0.0f);
    ASSERT_GE(seen.size(), 20u);
    for (std::size_t k = 0; static_cast<float>(k + 1) * kFrame < 0.5f - 1e-4f; ++k)
        EXPECT_NEAR(seen[k], PanelBase::hideCurve.evaluate((static_cast<float>(k) + 1) * kFrame / 0.5f), 1e-4f) << k;
    // Entry 10 is 11 frames into the hide. The level stretch lies between a quarter and a half of
    // the curve, which over 0.5 s is 0.125 s to 0.25 s.
    EXPECT_NEAR(seen[10], 1.25f, 1e-4f);  // held from 0.125 s to 0.25 s

    // A further second shows that OnHide does not run again once the panel is inactive.
    headless.advance(1.0f);
    EXPECT_EQ(panel.hides.size(), 1u);
}

TEST_F(PanelTest, ShowOnAShownPanelSnapsBackToZeroAndPopsInAgain) {
    headless.frame();
    panel.Show(0);
    headless.advance(0.6f);
    ASSERT_EQ(scale(), 1.0f);

    panel.Show(0);
    EXPECT_EQ(scale(), 0.0f);
    headless.frame();
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_EQ(panel.shows.size(), 2u);
    headless.advance(0.25f);
    // 0.25 s is half of the animation, where the show curve stands at 0.875; the margin allows for
    // where the frames fall.
    EXPECT_NEAR(scale(), PanelBase::showCurve.evaluate(0.5f), 0.05f);  // mid pop-in, not settled
    headless.advance(0.3f);
    EXPECT_EQ(scale(), 1.0f);
}

TEST_F(PanelTest, ShowBeforeTheFirstFrameIsNotUndoneByTheStart) {
    // The panel is built with startsHidden set and has not started yet, so its start comes after
    // this call and must leave it shown.
    panel.Show(0);
    headless.advance(0.6f);
    EXPECT_EQ(panel.starts.size(), 1u);
    EXPECT_TRUE(e.activeSelf());
    EXPECT_EQ(scale(), 1.0f);
    EXPECT_EQ(panel.shows.size(), 1u);
}

TEST_F(PanelTest, PausedTimeFreezesTheDelayAndBothAnimations) {
    headless.frame();
    panel.Show(0.2f);
    // With a time scale of 0 the frames go on but host time stands still, so 2 s of them do not
    // use up the 0.2 s delay.
    h.time().setTimeScale(0);
    headless.advance(2.0f);
    EXPECT_TRUE(panel.shows.empty());
    EXPECT_EQ(scale(), 0.0f);

    h.time().setTimeScale(1);
    // 0.2 s of delay leaves about 0.1 s of the pop-in, so the next pause falls in mid-animation.
    headless.advance(0.3f);
    ASSERT_EQ(panel.shows.size(), 1u);
    h.time().setTimeScale(0);
    const float frozen = scale();
    EXPECT_GT(frozen, 0.0f);
    headless.advance(2.0f);
    EXPECT_EQ(scale(), frozen);

    h.time().setTimeScale(1);
    headless.advance(0.5f);
    EXPECT_EQ(scale(), 1.0f);

    panel.Hide();
    headless.advance(0.1f);
    h.time().setTimeScale(0);
    headless.advance(2.0f);
    EXPECT_TRUE(e.activeSelf());
    EXPECT_TRUE(panel.hides.empty());
    h.time().setTimeScale(1);
    headless.advance(0.5f);
    EXPECT_FALSE(e.activeSelf());
    EXPECT_EQ(panel.hides.size(), 1u);
}

TEST_F(PanelTest, LongFramesStillEndAtExactlyOneAndZero) {
    headless.frame();
    panel.Show(0);
    // Steps this long can jump past the end of the curve, so the final scale has to be set to the
    // end value itself; the comparisons are exact.
    for (int i = 0; i < 3; ++i) h.step(1.0f);  // each clamped to the host's longest frame
    EXPECT_EQ(scale(), 1.0f);
    panel.Hide();
    for (int i = 0; i < 3; ++i) h.step(1.0f);
    EXPECT_EQ(scale(), 0.0f);
    EXPECT_FALSE(e.activeSelf());
    EXPECT_EQ(panel.hides.size(), 1u);
}

TEST_F(PanelTest, TheCachedSourceIsTheElementsOwnOrOneAddedOnce) {
    host::Element& withSource = h.createElement("WithSource");
    // Added before the panel, so the panel has to find this one and not add a second. The
    // fixture's own panel has none and covers the other case.
    auto& own = withSource.add<host::AudioSource>();
    auto& p = withSource.add<TracedPanel>();
    EXPECT_EQ(&p.cachedAudioSource(), &own);

    host::AudioSource& added = panel.cachedAudioSource();
    EXPECT_EQ(e.getAll<host::AudioSource>().size(), 1u);
    EXPECT_EQ(&panel.cachedAudioSource(), &added);
}

}  // namespace
