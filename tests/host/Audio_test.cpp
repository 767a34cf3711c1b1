/*
 * Steps a host by hand in sixtieths of a second and pulls samples straight from its mixer, so
 * playback can be checked without a device. Two clocks run side by side: frames move the position
 * a source reports, while calls to mix move the place its voice reads from. A sound goes from the
 * source to a mixer voice in a frame and from there into the buffer, so the order is play, then a
 * frame, then mix. Tests of the fixture share one host, mixer and source within a test and get new
 * ones in the next.
 */
#include "host/AudioSource.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/AudioClip.hpp"
#include "host/AudioMixer.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "support/TempFolder.hpp"

namespace {

using host::AudioClip;
using host::AudioSource;
using Clip = std::shared_ptr<const AudioClip>;

// A sixtieth has no exact float value, so sums of frames drift a little. Checks of an end
// therefore stand a frame to either side of it, and positions are compared with a tolerance.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRate = AudioClip::kDefaultSampleRate;

// The sample count is seconds times rate with the fraction cut off: 0.5 s at 8000 gives 4000. As
// the samples are equal, the mixed value shows the volumes applied and does not depend on where
// the voice reads.
Clip constant(float value, double seconds, int rate = kRate) {
    return std::make_shared<const AudioClip>("constant",
                                             std::vector<float>(static_cast<std::size_t>(seconds * rate), value), rate);
}

// Sample k is k x 1e-5, so a mixed value tells where in the clip it was read.
Clip ramp(int rate) {
    // As many samples as the rate make the clip one second long. At 44100 the last is 0.44099,
    // well inside -1 to 1, so clamping cannot bend the ramp.
    std::vector<float> samples(static_cast<std::size_t>(rate));
    for (std::size_t k = 0; k < samples.size(); ++k) samples[k] = static_cast<float>(k) * 1e-5f;
    return std::make_shared<const AudioClip>("ramp", std::move(samples), rate);
}

struct AudioTest : ::testing::Test {
    // Declared first so it outlives the host, which may still write there while it closes.
    testsupport::TempFolder folder{"fs-audio"};
    host::Host h{host::HostOptions{.dataFolder = folder.path(), .echoLog = false}};
    // The references below are bound in declaration order: the host must exist before its mixer
    // and element, and the element before its source.
    host::AudioMixer& mixer = h.audio();
    host::Element& e = h.createElement("Speaker");
    AudioSource& src = e.add<AudioSource>();

    void frames(int n) {
        for (int i = 0; i < n; ++i) h.step(kFrame);
    }
    std::vector<float> mix(std::size_t n = 64, int rate = kRate) {
        // 123 lies far outside the sample range, so a place the mixer leaves unwritten shows up in
        // any check, silence included.
        std::vector<float> out(n, 123.0f);
        mixer.mix(out.data(), n, rate);
        return out;
    }
    // Takes magnitudes, so a negative sample counts as sound too. An empty buffer gives 0.
    static float peak(const std::vector<float>& samples) {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return p;
    }
};

TEST(AudioClipTest, LengthAndSampleRange) {
    // One value for each rule: 0.5 stays, 2 and -3 are clamped to 1 and -1, and a value that is
    // not a number becomes 0. Four samples at 8000 a second last 0.0005 s.
    const AudioClip clip("c", {0.5f, 2, -3, std::numeric_limits<float>::quiet_NaN()}, 8000);
    EXPECT_DOUBLE_EQ(clip.lengthSeconds(), 4.0 / 8000);
    EXPECT_EQ(clip.samples(), (std::vector<float>{0.5f, 1, -1, 0}));
    EXPECT_DOUBLE_EQ(constant(0, 0.5)->lengthSeconds(), 0.5);
    EXPECT_EQ(AudioClip("empty", {}).lengthSeconds(), 0);
}

// An effect is made when a player first starts it, once, on this thread, and kept.
TEST_F(AudioTest, ADeferredClipIsMadeWhenFirstPlayedAndOnlyOnce) {
    int made = 0;
    const Clip clip = AudioClip::Deferred("later", [&made] {
        ++made;
        std::vector<float> half(4000, 0.5f);
        // Out of range on purpose, to show that samples made late are clamped like those given at
        // once.
        half[1] = 2.0f;
        return std::make_shared<const AudioClip>("made", std::move(half), 8000);
    });
    src.setClip(clip);
    // Holding the clip in a source while frames pass must not be enough to make it.
    frames(3);
    EXPECT_FALSE(clip->made());
    EXPECT_EQ(made, 0);

    src.play();
    EXPECT_TRUE(clip->made());
    EXPECT_EQ(clip->samples()[1], 1.0f) << "clamped as any clip";
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
    // play() has made the clip, but the mixer has a voice to read from after the next frame.
    frames(1);
    EXPECT_NEAR(mix()[0], 0.5f, 1e-6f);
    src.stop();
    frames(2);
    src.play();
    frames(1);
    EXPECT_EQ(made, 1);
    // A maker that returns null leaves a clip with no samples instead of failing.
    EXPECT_EQ(AudioClip::Deferred("none", [] { return nullptr; })->sampleCount(), 0u);
}

// A long piece is made only while a device could hear it and a voice plays it, on this thread.
TEST_F(AudioTest, AClipMadeWhenHeardExistsOnlyWhilePlayedWithAnOutput) {
    int made = 0;
    // The count and rate are promised before any sample exists, so the length is known at once:
    // 4000 / 8000 = 0.5 s.
    const Clip clip = AudioClip::WhenHeard("later", 4000, 8000, [&made] {
        ++made;
        std::vector<float> half(4000, 0.5f);
        half[1] = 2.0f;
        return std::make_shared<const AudioClip>("made", std::move(half), 8000);
    });
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 0.5);
    src.setClip(clip);
    src.setLoop(true);
    src.play();
    // 40 frames are about 0.667 s. One turn of the 0.5 s loop is taken off, which leaves about
    // 0.167 s.
    frames(40);
    EXPECT_TRUE(src.isPlaying()) << "its place goes on without an output";
    EXPECT_NEAR(src.playbackPosition(), 40 * kFrame - 0.5, 1e-6);
    EXPECT_EQ(mix()[0], 0.0f);
    EXPECT_FALSE(clip->made());

    // With an output the next frame makes the samples. The voice that was already playing goes on
    // without a new play().
    mixer.setOutput(true);
    frames(1);
    EXPECT_TRUE(clip->made());
    EXPECT_NEAR(mix()[0], 0.5f, 1e-6f);
    frames(5);
    EXPECT_EQ(made, 1) << "held, not made again, while it plays";

    src.stop();
    frames(1);
    EXPECT_FALSE(clip->made()) << "let go when no voice plays it";
    // The samples were let go on stop, so this play needs them made again and the count goes to 2.
    src.play();
    frames(1);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(clip->samples()[1], 1.0f) << "clamped as any clip";
}

TEST_F(AudioTest, AClipMadeWhenHeardAtAnotherLengthIsAFault) {
    // Promises 10 samples but makes 11. The positions kept before the clip was made rest on the
    // promised length, so a different one is refused.
    const Clip clip = AudioClip::WhenHeard("later", 10, 8000, [] {
        return std::make_shared<const AudioClip>("made", std::vector<float>(11, 0.5f), 8000);
    });
    mixer.setOutput(true);
    src.setClip(clip);
    // Ten samples at 8000 last 1.25 ms, less than a frame of 16.7 ms. Looping keeps the source
    // playing.
    src.setLoop(true);
    src.play();
    // The clip is made inside the frame and not in play(), so the exception comes out of the step.
    EXPECT_THROW(frames(1), std::logic_error);
}

TEST_F(AudioTest, PlaysForTheClipsLengthOnRealTime) {
    // Scale 0 halts the game's time. Sound must run the same in both rounds, as it follows real
    // time.
    for (float scale : {1.0f, 0.0f}) {
        h.time().setTimeScale(scale);
        src.setClip(constant(0.5f, 0.5));
        src.play();
        EXPECT_TRUE(src.isPlaying());
        // The clip lasts 30 frames. It is checked after 29 and after 31, which keeps rounding at
        // exactly 30 out of the result.
        frames(29);
        EXPECT_TRUE(src.isPlaying()) << scale;
        EXPECT_NEAR(src.playbackPosition(), 29.0 / 60, 1e-4) << scale;
        EXPECT_NEAR(mix()[0], 0.5f, 1e-6f);
        frames(2);
        EXPECT_FALSE(src.isPlaying()) << scale;
        EXPECT_EQ(src.playbackPosition(), 0);
        EXPECT_EQ(peak(mix()), 0) << scale;
    }
}

TEST_F(AudioTest, LoopingAndRestarting) {
    src.setClip(constant(0.5f, 0.5));
    src.setLoop(true);
    src.play();
    // 75 frames are 1.25 s: two whole turns of 0.5 s and 0.25 s into the third.
    frames(75);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_NEAR(src.playbackPosition(), 0.25, 1e-4);

    src.play();  // from the beginning again
    EXPECT_EQ(src.playbackPosition(), 0);
    frames(1);
    EXPECT_NEAR(src.playbackPosition(), 1.0 / 60, 1e-6);
}

TEST_F(AudioTest, LoopingVoiceWrapsInTheMix) {
    src.setClip(std::make_shared<const AudioClip>("tick", std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    src.setLoop(true);
    src.play();
    frames(1);
    // Twelve samples cover three turns of the four-sample clip, so from the fifth on each must
    // equal the one four places before it.
    const auto out = mix(12);
    for (std::size_t i = 4; i < out.size(); ++i) EXPECT_NEAR(out[i], out[i - 4], 1e-3f) << i;
    std::vector<float> cycle(out.begin(), out.begin() + 4);
    // The first frame decides where in the clip the voice begins, so the cycle may start at any of
    // its samples. Sorting makes the check independent of that.
    std::sort(cycle.begin(), cycle.end());
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(cycle[i], 0.1f * static_cast<float>(i + 1), 1e-3f);
}

TEST_F(AudioTest, VoiceStartsWhereTheSourceIsAndResamples) {
    // The clip rate is half of one output rate and equal to the other, so the step between output
    // samples is half a clip sample and then a whole one.
    src.setClip(ramp(22050));
    src.play();
    frames(1);
    const double position = src.playbackPosition();
    ASSERT_GT(position, 0);
    const auto fast = mix(3, 44100);  // two output samples per clip sample
    // After one frame the position is 1/60 s, or clip sample 367.5, so about 0.003675 is expected.
    // The place lies between two samples and the value is blended from both.
    EXPECT_NEAR(fast[0], position * 22050 * 1e-5, 1e-6);
    EXPECT_NEAR(fast[1] - fast[0], 0.5e-5f, 1e-7f);
    EXPECT_NEAR(fast[2] - fast[1], 0.5e-5f, 1e-7f);
    const auto slow = mix(2, 22050);  // continues where the device left off
    // The last fast read had already moved the voice on by half a clip sample. The new rate shows
    // from the second slow sample.
    EXPECT_NEAR(slow[0] - fast[2], 0.5e-5f, 1e-7f);
    EXPECT_NEAR(slow[1] - slow[0], 1e-5f, 1e-7f);
}

// Starts its sounds from inside a frame.
struct Starter : host::Component {
    // Doubles as the switch: an empty pointer means there is nothing to start, and clearing it
    // after use keeps later frames from starting the sounds again.
    Clip clip;
    void onUpdate() override {
        if (!clip) return;
        // The element must already hold an AudioSource when this update runs with a clip set.
        auto* s = element().get<AudioSource>();
        s->play();
        s->playOneShot(clip);
        clip.reset();
    }
};

TEST_F(AudioTest, SoundsStartedInAFrameCountFromTheNext) {
    const Clip clip = constant(0.5f, 1);
    src.setClip(clip);
    e.add<Starter>().clip = clip;
    frames(1);  // the time before this frame passed before the sounds began
    EXPECT_EQ(src.playbackPosition(), 0);
    frames(1);
    EXPECT_NEAR(src.playbackPosition(), 1.0 / 60, 1e-6);
    // 59 frames now count towards the one-second clip, as the frame that started it does not. Two
    // more make 61 and take it past its end.
    frames(58);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.oneShotCount(), 1u);
    frames(2);
    EXPECT_FALSE(src.isPlaying());
    EXPECT_EQ(src.oneShotCount(), 0u);
}

TEST_F(AudioTest, DelayedStartRunsOnRealTime) {
    src.setClip(constant(0.5f, 1));
    h.time().setTimeScale(0);
    src.playDelayed(0.5f);
    // Waiting for the delay already counts as playing, though the position stays at 0 and nothing
    // is heard.
    EXPECT_TRUE(src.isPlaying());
    frames(15);
    EXPECT_TRUE(src.isPlaying());
    EXPECT_EQ(src.playbackPosition(), 0);
    EXPECT_EQ(peak(mix()), 0);
    // 45 frames in all are 0.75 s. The delay takes 0.5 s of that, which leaves the position at
    // 0.25 s.
    frames(30);
    EXPECT_NEAR(src.playbackPosition(), 0.25, 1e-4);
    EXPECT_NEAR(mix()[0], 0.5f, 1e-6f);
}

TEST_F(AudioTest, StopEndsTheClipTheDelayAndTheOneShots) {
    src.setClip(constant(0.5f, 1));
    for (bool delayed : {false, true}) {
        if (delayed)
            src.playDelayed(0.1f);
        else
            src.play();
        // One second outlasts the 11 frames of a round, so a one-shot that stop() missed would
        // still be sounding at the end.
        src.playOneShot(constant(0.2f, 1));
        frames(1);
        src.stop();
        EXPECT_FALSE(src.isPlaying());
        EXPECT_EQ(src.oneShotCount(), 0u);
        // The 0.1 s delay would run out within these frames. A start that was merely hidden and
        // not cancelled would show here.
        frames(10);
        EXPECT_FALSE(src.isPlaying());
        EXPECT_EQ(mixer.voiceCount(), 0u);
        EXPECT_EQ(peak(mix()), 0);
    }
}

TEST_F(AudioTest, MutedSourceStaysSilentButKeepsItsPlace) {
    src.setClip(ramp(kRate));
    src.setMute(true);
    src.play();
    frames(1);
    const double voiceAt = src.playbackPosition() * kRate;  // where the mixer's voice begins
    EXPECT_EQ(peak(mix(1000)), 0);                          // the device still moves the voice along
    frames(14);
    EXPECT_NEAR(src.playbackPosition(), 0.25, 1e-4);

    src.setMute(false);
    frames(1);
    // Mixing moved the voice by exactly 1000 samples, while the 14 frames moved the source's own
    // position. The ramp value shows that the voice follows the device.
    EXPECT_NEAR(mix(1)[0], (voiceAt + 1000) * 1e-5, 1e-6);
}

TEST_F(AudioTest, OneShotsOverlapAndEndOnTheirOwn) {
    src.setVolume(0.5f);
    const Clip shot = constant(0.2f, 0.25);
    src.playOneShot(shot);
    src.playOneShot(shot, 0.5f);
    EXPECT_FALSE(src.isPlaying());  // the one-shots are not the source's clip
    EXPECT_EQ(src.oneShotCount(), 2u);
    frames(1);
    // The source volume applies to both shots and the second has its own factor as well: 0.1 +
    // 0.05 = 0.15.
    EXPECT_NEAR(mix()[0], 0.2f * 0.5f + 0.2f * 0.5f * 0.5f, 1e-6f);
    // 17 frames in all are about 0.283 s, past the 0.25 s of the shots.
    frames(16);
    EXPECT_EQ(src.oneShotCount(), 0u);
    EXPECT_EQ(mixer.voiceCount(), 0u);
    EXPECT_EQ(peak(mix()), 0);
}

TEST_F(AudioTest, MixSumsVolumesAndClamps) {
    // The first case is 0.3 + 0.5 x 0.5 = 0.55. In the last, 0.8 + 0.7 = 1.5 is halved to 0.75,
    // where clamping first would have given 0.5.
    const struct {
        float a, volumeA, b, volumeB, master, expected;
    } cases[] = {
        {0.3f, 1, 0.5f, 0.5f, 1, 0.55f}, {0.3f, 1, 0.5f, 0.5f, 0.5f, 0.275f}, {0.8f, 1, 0.7f, 1, 1, 1},
        {-0.8f, 1, -0.7f, 1, 1, -1},     {0.8f, 1, 0.7f, 1, 0.5f, 0.75f},  // the master volume comes before the clamp
    };
    for (const auto& c : cases) {
        std::vector<host::Element*> speakers;
        for (auto [value, volume] : {std::pair{c.a, c.volumeA}, std::pair{c.b, c.volumeB}}) {
            host::Element& speaker = h.createElement("Speaker");
            auto& s = speaker.add<AudioSource>();
            s.setClip(constant(value, 1));
            s.setVolume(volume);
            s.play();
            speakers.push_back(&speaker);
        }
        mixer.setMasterVolume(c.master);
        frames(1);
        for (float v : mix(16)) EXPECT_NEAR(v, c.expected, 1e-6f) << c.a << " " << c.b << " " << c.master;
        // A speaker left from one case would add its voice to the sum of the next.
        for (host::Element* speaker : speakers) h.destroy(*speaker);
    }
}

// Destroys its element from inside a frame.
struct SelfDestruct : host::Component {
    // Starts out false so that the element lives through the frame that brings its voices into the
    // mixer. The case sets it afterwards.
    bool armed = false;
    void onUpdate() override {
        if (armed) element().destroy();
    }
};

TEST_F(AudioTest, SilencedSourcesLeaveTheMixer) {
    // Five ways to silence a source. Each must take its voices and the source itself out of the
    // mixer.
    const struct {
        const char* name;
        std::function<void(host::Host&, host::Element&)> silence;
    } cases[] = {
        {"destroy the element", [](host::Host& hh, host::Element& s) { hh.destroy(s); }},
        {"destroy the source", [](host::Host&, host::Element& s) { s.destroyComponent(*s.get<AudioSource>()); }},
        {"destroy during a frame",
         [](host::Host& hh, host::Element& s) {
             s.get<SelfDestruct>()->armed = true;
             hh.step(kFrame);
         }},
        {"hide the element", [](host::Host&, host::Element& s) { s.setActive(false); }},
        {"disable the source", [](host::Host&, host::Element& s) { s.get<AudioSource>()->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        host::Element& speaker = h.createElement("Speaker");
        speaker.add<SelfDestruct>();
        auto& s = speaker.add<AudioSource>();
        s.setClip(constant(0.5f, 1));
        // Looping rules out that the clip's voice left because the clip ran out.
        s.setLoop(true);
        s.play();
        s.playOneShot(constant(0.25f, 1));
        frames(1);
        ASSERT_EQ(mixer.voiceCount(), 2u) << c.name;
        // The fixture's own source is registered too, so the check is for one fewer and not for
        // zero.
        const std::size_t sources = mixer.sourceCount();

        c.silence(h, speaker);
        // Checked before any further frame, so the voices must be gone by the time the silencing
        // call returns.
        EXPECT_EQ(mixer.voiceCount(), 0u) << c.name;
        EXPECT_EQ(mixer.sourceCount(), sources - 1) << c.name;
        frames(3);
        EXPECT_EQ(peak(mix()), 0) << c.name;
    }
}

TEST_F(AudioTest, NothingPlaysWithoutSomethingToHear) {
    const Clip empty = std::make_shared<const AudioClip>("empty", std::vector<float>{});
    host::Element& hidden = h.createElement("Hidden");
    // Hidden before the source is added, so that source is never active and even a good clip must
    // stay silent on it.
    hidden.setActive(false);
    auto& inactive = hidden.add<AudioSource>();
    inactive.setClip(constant(0.5f, 1));

    for (AudioSource* s : {&src, &inactive}) {
        // No clip, a clip without samples, and a good one. The first two are tried on both
        // sources, the good one on the inactive source alone.
        for (const Clip& clip : {Clip{}, empty, constant(0.5f, 1)}) {
            if (s == &src && clip && clip->sampleCount() > 0) continue;  // the one that does play
            s->setClip(clip);
            s->play();
            s->playOneShot(clip);
            frames(1);
            EXPECT_FALSE(s->isPlaying());
            EXPECT_EQ(s->oneShotCount(), 0u);
            EXPECT_EQ(mixer.voiceCount(), 0u);
        }
    }
}

TEST_F(AudioTest, AnotherClipStopsTheOnePlaying) {
    const Clip music = constant(0.5f, 1);
    src.setClip(music);
    src.play();
    frames(5);
    src.setClip(music);  // the same: goes on
    EXPECT_TRUE(src.isPlaying());
    // A different clip ends the playback and does not start by itself.
    src.setClip(constant(0.25f, 1));
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsEachTimeItIsEnabled) {
    host::Element* speaker;
    AudioSource* music;
    {
        // Holds back the hooks until the scope closes, so the clip and the flag are in place when
        // the source is first enabled.
        host::Host::BuildScope scope(h);
        speaker = &h.createElement("Music");
        music = &speaker->add<AudioSource>();
        music->setClip(constant(0.5f, 2));
        music->setPlayOnAwake(true);
    }
    EXPECT_TRUE(music->isPlaying());
    // Moves the position away from 0, so the last check can tell a restart from a continuation.
    frames(30);
    speaker->setActive(false);
    EXPECT_FALSE(music->isPlaying());
    speaker->setActive(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->playbackPosition(), 0);
}

}  // namespace
