/*
 * Checks keyframe curves, the clips built from them and the two components that play clips on an
 * element: one plays them by name, the other moves between named states. The tests with an element
 * run on a host that advances only when stepped, in frames of a sixtieth of a second, so elapsed
 * time is known and a position or angle can be worked out from the keys. A test sets up clips or
 * states first, starts play or sets a flag, steps the host, then reads back the element and the
 * player's own clock. The curve tests need no host and evaluate directly. Tolerances allow for
 * summed frame times, and most are smaller than what one frame of motion would add.
 */
#include "host/Animation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "host/AnimationClip.hpp"
#include "host/AnimationCurve.hpp"
#include "host/Animator.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Tintable.hpp"
#include "support/TempFolder.hpp"

namespace {

using host::AnimationClip;
using host::AnimationCurve;
using host::Animator;
using host::Color;
using host::Vec2;
using host::WrapMode;

// Some clip ends and events below are placed to fall between two multiples of this step, so
// changing it can move them into other frames.
constexpr float kFrame = 1.0f / 60.0f;

struct HostTest : ::testing::Test {
    // Declared first so it outlives the host, which may still write there while it closes.
    testsupport::TempFolder folder{"fs-anim"};
    host::Host h{host::HostOptions{.dataFolder = folder.path(), .echoLog = false}};

    // Rounds to the nearest whole number of frames, because the float quotient can land just under
    // an integer and truncation would then lose a frame. 0.25 s gives 15 steps, 0.75 s gives 45.
    void run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) h.step(kFrame);
    }
};

// ---- curves --------------------------------------------------------------------------------

TEST(AnimationCurveTest, PopInCurveThroughFlatKeys) {
    // Keys given as time and value alone are flat, so each segment eases from one value to the
    // next and passes their average halfway: (1.25 + 0.875) / 2 = 1.0625 at 0.375. Times before
    // the first key or after the last hold the end values.
    const AnimationCurve pop({{0, 0}, {0.25f, 1.25f}, {0.5f, 0.875f}, {0.75f, 1.0625f}, {1, 1}});
    const struct {
        float t, expected;
    } cases[] = {
        {-1, 0},          {0, 0},         {0.0625f, 0.1953125f},  // 1.25 * (3s^2 - 2s^3) at s = 1/4
        {0.125f, 0.625f}, {0.25f, 1.25f}, {0.375f, 1.0625f},     {0.5f, 0.875f}, {0.625f, 0.96875f}, {0.75f, 1.0625f},
        {1, 1},           {3, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(pop.evaluate(c.t), c.expected, 1e-6f) << "at " << c.t;
}

TEST(AnimationCurveTest, TangentsAreScaledByTheSegmentLength) {
    // Over a 2 s segment, slopes of 5/s make a straight line; unscaled they would not.
    const AnimationCurve line = AnimationCurve::linear(0, 0, 2, 10);
    EXPECT_NEAR(line.evaluate(0.5f), 2.5f, 1e-5f);
    EXPECT_NEAR(line.evaluate(1.5f), 7.5f, 1e-5f);

    // The four numbers of a key are time, value, incoming slope and outgoing slope. Only the first
    // key's outgoing slope of 2 bends this segment.
    const AnimationCurve bent({{0, 0, 0, 2}, {1, 1, 0, 0}});
    EXPECT_NEAR(bent.evaluate(0.5f), 0.75f, 1e-6f);  // 0.5 + h10(0.5) x 1 s x 2

    const AnimationCurve ease = AnimationCurve::easeInOut(0, 10, 2, 20);
    // A quarter of the way through the segment the ease has covered 3/16 - 2/64 = 0.15625 of the
    // 10 units, hence 11.5625.
    EXPECT_NEAR(ease.evaluate(0.5f), 11.5625f, 1e-5f);
    EXPECT_NEAR(ease.evaluate(1), 15, 1e-5f);

    // The middle key needs a different slope on each side: 10 per second going in, -5 per second
    // going out. At 2.5 s, 1.5 s of the fall have passed, leaving 10 - 7.5 = 2.5.
    const AnimationCurve through = AnimationCurve::linearThrough({{0, 0}, {1, 10}, {3, 0}});
    EXPECT_NEAR(through.evaluate(0.25f), 2.5f, 1e-5f);
    EXPECT_NEAR(through.evaluate(2.5f), 2.5f, 1e-5f);
}

TEST(AnimationCurveTest, DegenerateAndSteppedCurves) {
    // A curve without keys evaluates to 0, and one with a single key gives that key's value at
    // every time tried, before or after it.
    EXPECT_EQ(AnimationCurve().evaluate(0.3f), 0);
    const AnimationCurve single({{0.5f, 7}});
    for (float t : {-1.0f, 0.5f, 2.0f}) EXPECT_EQ(single.evaluate(t), 7);
    EXPECT_EQ(AnimationCurve::constant(0, 1, 3).evaluate(0.4f), 3);

    // A stepped curve holds a key's value right up to the next key and takes the new value exactly
    // at that key's time, with no blending between.
    const AnimationCurve steps = AnimationCurve::steps({{0, 1}, {1, 0}, {2, 1}});
    EXPECT_EQ(steps.evaluate(0.99f), 1);
    EXPECT_EQ(steps.evaluate(1.5f), 0);
    EXPECT_EQ(steps.evaluate(2), 1);

    // Keys given out of order are sorted; a second key at the same time replaces the first.
    AnimationCurve shuffled({{1, 10}, {0, 0}});
    shuffled.addKey({1, 20});
    ASSERT_EQ(shuffled.keys().size(), 2u);
    // Half of 20 shows that the later key won; the replaced value of 10 would give 5 here.
    EXPECT_NEAR(shuffled.evaluate(0.5f), 10, 1e-5f);
}

// ---- clips and the Animation component ----------------------------------------------------

// A widget whose colour clips can drive.
struct Swatch : host::Component, host::Tintable {
    Color color = Color::white();
    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
};

// Moves x from 0 to `distance` at constant speed. With the defaults that is 100 units in 1 s, so x
// reads as the percentage of the clip played.
AnimationClip slide(std::string name, WrapMode mode, float length = 1, float distance = 100) {
    AnimationClip clip(std::move(name), mode);
    clip.addPosition({{0, {0, 0}}, {length, {distance, 0}}});
    return clip;
}

// The base class is built first, so the host already exists when these member initialisers use it.
struct AnimationTest : HostTest {
    host::Element& e = h.createElement("Star");
    host::Animation& anim = e.add<host::Animation>();
};

TEST_F(AnimationTest, MovesTheElementAlongItsKeys) {
    AnimationClip clip("Path");
    clip.addPosition({{0, {0, 0}}, {1, {100, 50}}, {2, {100, 150}}});
    anim.addClip(clip);
    ASSERT_TRUE(anim.play("Path"));
    EXPECT_EQ(e.localPosition(), (Vec2{0, 0}));  // at the first key at once

    run(0.5f);
    EXPECT_NEAR(e.localPosition().x, 50, 0.01f);
    EXPECT_NEAR(e.localPosition().y, 25, 0.01f);
    // This makes 1.5 s in all, halfway through the second segment, where x stays at 100 and y has
    // gone from 50 to 100.
    run(1.0f);
    EXPECT_NEAR(e.localPosition().x, 100, 0.01f);
    EXPECT_NEAR(e.localPosition().y, 100, 0.01f);
}

TEST_F(AnimationTest, TracksReachChildrenByPathAndWidgetsThroughTheirTint) {
    host::Element& hand = e.addChild("Arm").addChild("Hand");
    Swatch& swatch = hand.add<Swatch>();
    host::Element& glow = e.addChild("Glow");
    AnimationClip clip("Wave");
    // An empty path, as in the scale track, means the element that carries the component; other
    // paths lead down through child names. The active track is stepped, so the glow is still off
    // at 0.25 s and on at 0.75 s.
    clip.addRotation({{0, 0}, {1, 90}}, "Arm/Hand")
        .addScale({{0, {1, 1}}, {1, {2, 3}}})
        .addColor({{0, Color{1, 1, 1, 1}}, {1, Color{0, 0.5f, 1, 0}}}, "Arm/Hand")
        .addActive({{0, false}, {0.5f, true}}, "Glow")
        .addRotation({{0, 0}, {1, 45}}, "Arm/Missing");  // nothing to move: ignored
    anim.addClip(clip);
    anim.play("Wave");
    EXPECT_FALSE(glow.activeSelf());

    run(0.25f);
    EXPECT_NEAR(hand.localRotation(), 22.5f, 0.01f);
    EXPECT_NEAR(e.localScale().y, 1.5f, 0.001f);
    EXPECT_NEAR(swatch.color.g, 0.875f, 0.001f);
    EXPECT_NEAR(swatch.color.a, 0.75f, 0.001f);
    EXPECT_FALSE(glow.activeSelf());
    run(0.5f);
    EXPECT_TRUE(glow.activeSelf());
    // A track whose last path part is not found must not fall back to the parent that was found.
    EXPECT_EQ(e.find("Arm")->localRotation(), 0);
}

TEST_F(AnimationTest, WrapModesAtTheEnd) {
    const struct {
        WrapMode mode;
        bool playing;
        float x;
    } cases[] = {{WrapMode::Once, false, 100}, {WrapMode::Loop, true, 50}, {WrapMode::ClampForever, true, 100}};
    for (const auto& c : cases) {
        // Adding a clip under a name already in use replaces the earlier one, which lets each case
        // bring its own wrap mode.
        anim.addClip(slide("Slide", c.mode));
        anim.play("Slide");
        // Half a second past the end: the loop is at the middle of its second cycle, x = 50, while
        // the other two rest on the last key. Only Once also stops counting as playing.
        run(1.5f);
        EXPECT_EQ(anim.isPlaying(), c.playing) << static_cast<int>(c.mode);
        EXPECT_NEAR(e.localPosition().x, c.x, 0.05f) << static_cast<int>(c.mode);
    }
}

TEST_F(AnimationTest, SetWrapModeMakesALoopPlayOnce) {
    anim.addClip(slide("Spin", WrapMode::Loop));
    EXPECT_TRUE(anim.setWrapMode("Spin", WrapMode::Once));
    EXPECT_FALSE(anim.setWrapMode("Nope", WrapMode::Once));
    anim.play("Spin");
    // Had it still looped, it would be playing at x = 25 by now.
    run(1.25f);
    EXPECT_FALSE(anim.isPlaying("Spin"));
    EXPECT_EQ(e.localPosition().x, 100);
}

TEST_F(AnimationTest, QueuedClipFollowsTheCurrentOne) {
    anim.addClip(slide("Enter", WrapMode::Once, 0.51f));  // ends inside a frame
    AnimationClip idle("Idle", WrapMode::Loop);
    idle.addPosition({{0, {100, 0}}, {1, {100, 10}}});
    anim.addClip(idle);

    anim.play("Enter");
    EXPECT_TRUE(anim.playQueued("Idle"));
    run(0.25f);
    EXPECT_TRUE(anim.isPlaying("Enter"));
    EXPECT_FALSE(anim.isPlaying("Idle"));
    // 0.75 s have passed since the start, and taking off the 0.51 s of the first clip leaves 0.24
    // s in the second.
    run(0.5f);
    EXPECT_TRUE(anim.isPlaying("Idle"));
    EXPECT_NEAR(anim.time(), 0.24f, 0.001f);  // what was left of the frame carries over
    EXPECT_NEAR(e.localPosition().y, 2.4f, 0.01f);

    // Behind a loop, the queued clip waits for the end of the cycle.
    EXPECT_TRUE(anim.playQueued("Enter"));
    // The loop goes from 0.24 s to 0.74 s, short of its end at 1 s. The next half second crosses
    // the end and leaves 0.24 s for the queued clip.
    run(0.5f);
    EXPECT_TRUE(anim.isPlaying("Idle"));
    run(0.5f);
    EXPECT_TRUE(anim.isPlaying("Enter"));
    EXPECT_NEAR(anim.time(), 0.24f, 0.001f);
}

TEST_F(AnimationTest, UnknownClipsChangeNothing) {
    anim.addClip(slide("Slide", WrapMode::Loop));
    anim.play("Slide");
    run(0.25f);
    EXPECT_FALSE(anim.play("Nope"));
    EXPECT_FALSE(anim.playQueued("Nope"));
    EXPECT_EQ(anim.currentClip(), "Slide");
    EXPECT_NEAR(anim.time(), 0.25f, 0.001f);

    // Stopping leaves the element where the clip had brought it, without a return to the first
    // key.
    anim.stop();
    EXPECT_FALSE(anim.isPlaying());
    const Vec2 stoppedAt = e.localPosition();
    run(0.25f);
    EXPECT_EQ(e.localPosition(), stoppedAt);
}

TEST_F(AnimationTest, TimeScaleZeroFreezesItWhereItIs) {
    anim.addClip(slide("Slide", WrapMode::Once));
    anim.play("Slide");
    run(0.25f);
    const float x = e.localPosition().x;
    h.time().setTimeScale(0);
    // Two seconds would carry the 1 s clip past its end if any of them counted. The later 0.25 s
    // then takes x from 25 to 50.
    run(2);
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_EQ(e.localPosition().x, x);
    h.time().setTimeScale(1);
    run(0.25f);
    EXPECT_NEAR(e.localPosition().x, 50, 0.05f);
}

TEST_F(HostTest, DefaultClipPlaysWhenEnabled) {
    // Each pass builds its own element, because the automatic setting has to be in place before
    // the enable hooks run. The first clip added is the default one.
    for (bool automatic : {true, false}) {
        host::Element* e;
        host::Animation* anim;
        {
            host::Host::BuildScope scope(h);  // the hooks run once the clips are in
            e = &h.createElement("Banner");
            anim = &e->add<host::Animation>();
            anim->addClip(slide("Show", WrapMode::Loop));
            anim->addClip(slide("Hide", WrapMode::Loop));
            anim->setPlayAutomatically(automatic);
        }
        EXPECT_EQ(anim->isPlaying("Show"), automatic);
        run(0.5f);
        // Switching the element off and on starts the default clip again from 0 instead of
        // resuming at 0.5 s. Without automatic play nothing has started, so the time is 0 as well.
        e->setActive(false);
        e->setActive(true);
        EXPECT_EQ(anim->isPlaying("Show"), automatic);
        EXPECT_EQ(anim->time(), 0);
    }
}

TEST_F(AnimationTest, EventsFireAsPlayPassesThemAcrossLoops) {
    std::vector<std::string> fired;
    AnimationClip clip = slide("Loop", WrapMode::Loop);
    // Events are added out of order on purpose: they fire by their time in the clip, and at a
    // loop's seam the one at the end comes before the one at the start.
    clip.addEvent(1, [&] { fired.push_back("end"); })
        .addEvent(0, [&] { fired.push_back("start"); })
        .addEvent(0.5f, [&] { fired.push_back("mid"); });
    anim.addClip(clip);
    anim.play("Loop");
    // Starting the clip does not fire the event at time 0; the first step does.
    EXPECT_TRUE(fired.empty());
    run(2.25f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "mid", "end", "start", "mid", "end", "start"}));
}

TEST_F(AnimationTest, AnEventThatPlaysAnotherClipEndsTheFirst) {
    std::vector<std::string> fired;
    AnimationClip first = slide("First", WrapMode::Once);
    // Both fall in the same frame; the second must not run once "Second" has started.
    first.addEvent(0.505f, [&] {
        fired.push_back("switch");
        anim.play("Second");
    });
    first.addEvent(0.51f, [&] { fired.push_back("late"); });
    anim.addClip(first);
    // Moves the opposite way, so a negative x proves that the second clip is the one driving the
    // element.
    anim.addClip(slide("Second", WrapMode::Once, 1, -100));
    anim.play("First");
    run(0.75f);
    EXPECT_EQ(fired, std::vector<std::string>{"switch"});
    EXPECT_TRUE(anim.isPlaying("Second"));
    EXPECT_LT(e.localPosition().x, 0);
}

// ---- Animator -----------------------------------------------------------------------------

AnimationClip turn(float degreesPerSecond) {
    AnimationClip clip("Turn");
    // The clip lasts 1 s, so the speed in degrees per second is also the angle of its last key.
    clip.addRotation({{0, 0}, {1, degreesPerSecond}});
    return clip;
}

struct AnimatorTest : HostTest {
    host::Element& e = h.createElement("Star");
    Animator& animator = e.add<Animator>();
};

TEST_F(AnimatorTest, FlagsDriveTheStates) {
    int turns = 0;
    AnimationClip rotate = turn(360);
    rotate.addEvent(0.1f, [&] { ++turns; });
    // The first state added is the one the animator starts in. This one has no clip.
    animator.addState("Idle");
    animator.addState("Rotate", rotate, true);
    animator.addState("Leave", slide("Leave", WrapMode::Once));
    animator.addTransition(Animator::Transition{"Idle", "Rotate"}.whenTrue("StarOne"));
    animator.addTransition(Animator::Transition{"Rotate", "Idle"}.whenFalse("StarOne"));
    animator.addTransition(Animator::Transition::fromAny("Leave").whenTrue("Exit"));

    run(0.25f);
    EXPECT_EQ(animator.currentState(), "Idle");
    animator.setBool("StarOne", true);
    EXPECT_TRUE(animator.getBool("StarOne"));
    EXPECT_FALSE(animator.getBool("Unknown"));
    // Flags are looked at when the host steps, so a change of state takes one frame after the flag
    // is set.
    h.step(kFrame);
    EXPECT_EQ(animator.currentState(), "Rotate");
    run(1.25f);
    // The frame that makes the transition adds no time to the new state. Otherwise the angle would
    // be 96, since one frame turns 6 degrees.
    EXPECT_NEAR(e.localRotation(), 90, 0.5f);  // looping: a quarter turn into the second cycle
    // The event at 0.1 s has passed at 0.1 s and again at 1.1 s.
    EXPECT_EQ(turns, 2);

    animator.setBool("StarOne", false);
    h.step(kFrame);
    EXPECT_EQ(animator.currentState(), "Idle");

    // The any-state transition leaves from anywhere, but does not re-enter its own target.
    animator.setBool("Exit", true);
    h.step(kFrame);
    EXPECT_EQ(animator.currentState(), "Leave");
    run(0.5f);
    EXPECT_EQ(animator.currentState(), "Leave");
    // The flag is still true, so a transition back into the same state would have reset this time.
    EXPECT_NEAR(animator.stateTime(), 0.5f, 0.001f);
    EXPECT_NEAR(e.localPosition().x, 50, 0.05f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    animator.addState("Idle");
    animator.addState("Jump", slide("Jump", WrapMode::Once, 0.5f));
    animator.addTransition(Animator::Transition{"Idle", "Jump"}.onTrigger("Go"));
    animator.addTransition(Animator::Transition{"Jump", "Idle"}.afterExitTime());

    animator.setTrigger("Go");
    h.step(kFrame);
    EXPECT_EQ(animator.currentState(), "Jump");
    EXPECT_FALSE(animator.isTriggerSet("Go"));

    // Set where no transition asks for it, it waits.
    animator.setTrigger("Go");
    run(0.4f);
    EXPECT_EQ(animator.currentState(), "Jump");  // exit time not reached yet
    // Jump reaches its 0.5 s end within these nine frames, passes through Idle and starts again,
    // which leaves it only a few frames old.
    run(0.15f);
    EXPECT_EQ(animator.currentState(), "Jump");  // back in Idle, the waiting trigger sent it again
    EXPECT_LT(animator.stateTime(), 0.05f);
    EXPECT_FALSE(animator.isTriggerSet("Go"));
    run(0.55f);
    EXPECT_EQ(animator.currentState(), "Idle");
    // Idle lasts this time because the second jump used up the trigger.
    run(0.5f);
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.setTrigger("Go");
    animator.resetTrigger("Go");
    h.step(kFrame);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, DisabledAnimatorIsFrozenAndResumes) {
    animator.addState("Rotate", turn(360), true);
    animator.addState("Stop");
    animator.addTransition(Animator::Transition{"Rotate", "Stop"}.whenTrue("Halt"));
    run(0.25f);
    const float angle = e.localRotation();
    const float time = animator.stateTime();

    animator.setEnabled(false);
    // A flag set while the animator is disabled is kept, and the first step after enabling acts on
    // it.
    animator.setBool("Halt", true);
    run(1);
    EXPECT_EQ(animator.currentState(), "Rotate");
    EXPECT_EQ(animator.stateTime(), time);
    EXPECT_EQ(e.localRotation(), angle);

    animator.setEnabled(true);
    h.step(kFrame);
    EXPECT_EQ(animator.currentState(), "Stop");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesUnlessOnUnscaledTime) {
    animator.addState("Rotate", turn(360), true);
    for (auto mode : {Animator::UpdateMode::Normal, Animator::UpdateMode::UnscaledTime}) {
        animator.setUpdateMode(mode);
        // Starts the state anew for each mode, so both passes measure from 0.
        animator.play("Rotate");
        h.time().setTimeScale(0);
        run(0.25f);
        h.time().setTimeScale(1);
        // With time scaled to 0, only the unscaled mode sees the 0.25 s pass, which at 360 degrees
        // per second is a quarter turn.
        const float expected = mode == Animator::UpdateMode::Normal ? 0.0f : 0.25f;
        EXPECT_NEAR(animator.stateTime(), expected, 0.001f) << static_cast<int>(mode);
        EXPECT_NEAR(e.localRotation(), expected * 360, 0.5f) << static_cast<int>(mode);
    }
}

}  // namespace
