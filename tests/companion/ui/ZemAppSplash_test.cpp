/*
 * Plays the splash on a headless host and checks its timing from a recorded trace. The fixture
 * builds a small scene by hand, then play() runs it frame by frame and stores a Moment after each
 * one. The sequence test searches that trace with first() for the time at which each change
 * appears, and compares it with the expected second within a few frames. A second test stops the
 * host's time scale and checks that the sequence waits and then finishes.
 */
#include "companion/ui/ZemAppSplash.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "companion/support/CompanionState.hpp"
#include "host/AudioClip.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::ZemAppSplash;

constexpr float kFrame = host::headless::HeadlessHost::kFrameTime;

// One frame of the splash as the player would see it.
struct Moment {
    // Host time, compared directly with the expected seconds, so the trace must begin with the
    // host's first frames.
    double time;
    float faderAlpha, textAlpha;
    float wiperLeft, wiperRight;
    bool wiperShown, splashSoundOn, faderSoundOn, done, splashShown;
};

struct SplashTest : testsupport::CompanionTest {
    // Declaration order counts: h refers into headless and root is created through h, so each must
    // be initialized after the one before it.
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    host::Element& root = h.createElement("Splash");
    ZemAppSplash* splash = nullptr;
    host::AudioSource* splashSound = nullptr;
    host::AudioSource* faderSound = nullptr;
    static constexpr float kWiperLeft = 480, kWiperRight = 800;

    SplashTest() {
        // A tenth of a second of constant signal, so that isPlaying stays true long enough to be
        // caught by a sample taken once a frame.
        auto clip = std::make_shared<const host::AudioClip>(
            "s", std::vector<float>(host::AudioClip::kDefaultSampleRate / 10, 0.1f));
        // The scope stays open to the end of the constructor, so the fields assigned after add are
        // in place before the component's hooks run.
        host::Host::BuildScope build(h);
        splashSound = &root.add<host::AudioSource>();
        splashSound->setClip(clip);
        host::Element& wiper = root.addChild("Wiper");
        // The position is the wiper's centre: 640 with a width of 320 puts its edges at 480 and
        // 800.
        wiper.setLocalPosition({(kWiperLeft + kWiperRight) / 2, 360});
        wiper.setSize({kWiperRight - kWiperLeft, 120});
        host::Element& text = root.addChild("Text");
        host::Element& fader = root.addChild("Fader");
        fader.setSize({1280, 720});
        faderSound = &fader.add<host::AudioSource>();
        faderSound->setClip(clip);
        splash = &root.add<ZemAppSplash>();
        splash->wiper = &wiper.add<host::Image>();
        splash->text = &text.add<host::Text>();
        splash->fader = &fader.add<host::Image>();
        splash->text->setText("Orvex");
    }

    Moment now() const {
        const host::Element& w = splash->wiper->element();
        const host::Rect r = w.worldRect();
        return {h.time().time(),     splash->fader->color().a, splash->text->color().a,  r.x,
                r.x + r.w,           w.activeSelf(),           splashSound->isPlaying(), faderSound->isPlaying(),
                splash->donePlaying, root.activeSelf()};
    }
    std::vector<Moment> play(float seconds) {
        std::vector<Moment> trace;
        // The cast drops a partial frame, so the trace never runs longer than the seconds asked
        // for.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            headless.frame();
            trace.push_back(now());
        }
        return trace;
    }
    // When a condition first held, in host time.
    template <class F>
    static std::optional<double> first(const std::vector<Moment>& trace, F condition) {
        for (const Moment& m : trace)
            if (condition(m)) return m.time;
        return std::nullopt;
    }
};

TEST_F(SplashTest, PlaysItsTimedSequenceAndEndsDoneAndHidden) {
    const std::vector<Moment> trace = play(5.5f);
    ASSERT_FALSE(trace.empty());
    const double tol = 2.5 * kFrame;

    // The veil clears in half a second, keeps its last value, and closes again at the end.
    EXPECT_GT(trace.front().faderAlpha, 0.9f);
    const auto cleared = first(trace, [](const Moment& m) { return m.faderAlpha < 0.04f; });
    ASSERT_TRUE(cleared);
    EXPECT_NEAR(*cleared, 0.5, tol);
    // The veil also starts out nearly opaque, so without the time limit the very first frame would
    // match.
    const auto closing = first(trace, [&](const Moment& m) { return m.time > 1 && m.faderAlpha > 0.1f; });
    ASSERT_TRUE(closing);
    // Closing starts at 4.46 s and takes half a second. At an even pace alpha reaches 0.1 after
    // 0.05 s, and the wider tolerance leaves room for another curve.
    EXPECT_NEAR(*closing, 4.46 + 0.05, tol + 0.05);

    // The wiper's left edge moves right in two steps; its right edge stays.
    EXPECT_FLOAT_EQ(trace.front().wiperLeft, kWiperLeft);
    // The left edge goes from 480 to 650 and then to 791, just short of the right edge at 800,
    // before the wiper is hidden.
    for (const auto& [step, at] : {std::pair{170.0f, 0.64}, std::pair{311.0f, 1.13}}) {
        const float offset = step;  // clang 14 lambdas cannot capture a structured binding
        const auto moved = first(trace, [&](const Moment& m) { return m.wiperLeft >= kWiperLeft + offset - 0.01f; });
        ASSERT_TRUE(moved) << offset;
        EXPECT_NEAR(*moved, at, tol) << offset;
    }
    for (const Moment& m : trace) {
        if (m.wiperShown) {
            EXPECT_FLOAT_EQ(m.wiperRight, kWiperRight);
        }
    }
    const auto wiped = first(trace, [](const Moment& m) { return !m.wiperShown; });
    ASSERT_TRUE(wiped);
    EXPECT_NEAR(*wiped, 1.46, tol);

    // The splash's sound with the first wipe, the fader's when the logo is whole.
    const auto splashHeard = first(trace, [](const Moment& m) { return m.splashSoundOn; });
    const auto faderHeard = first(trace, [](const Moment& m) { return m.faderSoundOn; });
    ASSERT_TRUE(splashHeard && faderHeard);
    EXPECT_NEAR(*splashHeard, 0.5, tol);
    EXPECT_NEAR(*faderHeard, 1.46, tol);

    // The text, in its colour, stays clear for 1.5 s and fades in over one.
    EXPECT_EQ(trace.front().textAlpha, 0.0f);
    const host::Color c = splash->text->color();
    EXPECT_FLOAT_EQ(c.r, 212.0f / 255);
    EXPECT_FLOAT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 150.0f / 255);
    const auto textStarts = first(trace, [](const Moment& m) { return m.textAlpha > 0; });
    const auto textFull = first(trace, [](const Moment& m) { return m.textAlpha == 1.0f; });
    ASSERT_TRUE(textStarts && textFull);
    EXPECT_NEAR(*textStarts, 1.5, tol);
    EXPECT_NEAR(*textFull, 2.5, tol);

    // Done only after the veil has closed, about 4.96 s in; then the splash is gone.
    const auto done = first(trace, [](const Moment& m) { return m.done; });
    ASSERT_TRUE(done);
    EXPECT_NEAR(*done, 4.96, tol);
    for (const Moment& m : trace) {
        // Holds in both directions on each frame: the splash may not vanish before it is done, nor
        // stay visible afterwards.
        EXPECT_EQ(m.done, !m.splashShown) << m.time;
        if (m.done) {
            EXPECT_GT(m.faderAlpha, 0.95f);
        }
    }
}

TEST_F(SplashTest, PausedTimeHoldsTheSplash) {
    // One frame lets the sequence begin, so the pause falls inside it.
    headless.frame();
    h.time().setTimeScale(0);
    // Twice the length of the whole sequence, so a splash running on unscaled time would be done
    // by now.
    headless.advance(10.0f);
    EXPECT_FALSE(splash->donePlaying);
    EXPECT_TRUE(splash->wiper->element().activeSelf());
    h.time().setTimeScale(1);
    headless.advance(5.1f);
    EXPECT_TRUE(splash->donePlaying);
    EXPECT_FALSE(root.activeSelf());
}

}  // namespace
