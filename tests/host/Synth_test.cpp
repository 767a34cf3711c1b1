/*
 * Measures synthesised clips by their samples instead of comparing them with recorded audio. Pitch
 * is judged by counting sign changes, loudness by the peak in a window, and timing by clip length
 * and by which windows are silent. The tests move from single tones through layered tones and
 * noise to note names and whole sequences, which are written as text. Times are turned into sample
 * positions at 44100 samples per second, so the checks hold only for clips made at that rate.
 */
#include "host/Synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using host::Synth;
using Wave = Synth::Wave;

constexpr int kRate = 44100;
// Full level throughout, so the samples show the bare wave, apart from the zeros that
// EnvelopesStartAndEndAtZero expects at both ends.
constexpr Synth::Envelope kFlat{.attack = 0, .decay = 0, .sustain = 1, .release = 0};

// Rounds because a product such as 0.29 * 44100 may land just below a whole number, and cutting it
// off would be one sample short.
std::size_t at(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Zero counts as positive, so touching zero from above is no change. Pairs are compared only
// inside [from, to), so neighbouring windows do not share one.
std::size_t signChanges(const std::vector<float>& s, std::size_t from, std::size_t to) {
    std::size_t n = 0;
    for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] >= 0) != (s[i] >= 0);
    return n;
}

float peak(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(SynthTest, WavesHaveTheirFrequency) {
    const Synth synth;
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw}) {
        // At 441 Hz a period is 100 samples, and one second gives 441 periods or 882 crossings. No
        // volume is given, so the peak of 0.5 below also pins the default.
        const auto clip = synth.tone("t", {.wave = wave, .frequency = 441, .duration = 1, .envelope = kFlat});
        const auto& s = clip->samples();
        // Two crossings per period.
        EXPECT_NEAR(static_cast<double>(signChanges(s, 0, s.size())), 882, 2) << static_cast<int>(wave);
        EXPECT_NEAR(peak(s, 0, s.size()), 0.5f, 0.01f) << static_cast<int>(wave);
    }
}

TEST(SynthTest, PitchSlidesFromStartToEnd) {
    const Synth synth;
    const auto clip = synth.tone("slide", {.frequency = 200, .endFrequency = 800, .duration = 1, .envelope = kFlat});
    const auto& s = clip->samples();
    const auto first = signChanges(s, 0, at(0.05));
    const auto last = signChanges(s, at(0.95), at(1.0));
    // 2 * 200 * 0.05 is 20 crossings, and the last window expects 77. The tolerances absorb the
    // drift of the pitch within each window.
    EXPECT_NEAR(static_cast<double>(first), 2 * 200 * 0.05, 3);  // ~200 Hz
    EXPECT_NEAR(static_cast<double>(last), 2 * 770 * 0.05, 4);   // from 744 Hz to 795 Hz
}

TEST(SynthTest, EnvelopesStartAndEndAtZero) {
    const Synth synth;
    for (Wave wave : {Wave::Sine, Wave::Square, Wave::Triangle, Wave::Saw, Wave::Noise}) {
        // Even the envelope without attack or release has to begin and end on zero, since a jump
        // at either end would be heard as a click.
        for (const Synth::Envelope& env : {kFlat, Synth::Envelope{}}) {
            const auto clip =
                synth.tone("t", {.wave = wave, .frequency = 300, .duration = 0.1f, .volume = 1, .envelope = env});
            const auto& s = clip->samples();
            ASSERT_GT(s.size(), 100u);
            EXPECT_EQ(s.front(), 0) << static_cast<int>(wave);
            EXPECT_EQ(s.back(), 0) << static_cast<int>(wave);
            EXPECT_GT(peak(s, 0, s.size()), 0.5f) << static_cast<int>(wave);
        }
    }
}

TEST(SynthTest, EnvelopeFollowsAttackDecaySustainRelease) {
    const Synth synth;
    // A square wave is always +-1, so its size is the envelope's level.
    const Synth::Envelope adsr{.attack = 0.01f, .decay = 0.02f, .sustain = 0.5f, .release = 0.1f};
    const auto clip =
        synth.tone("adsr", {.wave = Wave::Square, .frequency = 100, .duration = 0.2f, .volume = 1, .envelope = adsr});
    // The release comes after the duration: 0.2 + 0.1 = 0.3 seconds.
    EXPECT_NEAR(clip->lengthSeconds(), 0.3, 1e-4);
    const auto& s = clip->samples();
    // Each time falls midway through a stage: half of the attack gives 0.5, half of the decay from
    // 1 to 0.5 gives 0.75, the sustain holds 0.5, and half of the release gives 0.25.
    const struct {
        double t;
        float level;
    } cases[] = {{0.005, 0.5f}, {0.02, 0.75f}, {0.1, 0.5f}, {0.25, 0.25f}};
    for (const auto& c : cases) EXPECT_NEAR(std::abs(s[at(c.t)]), c.level, 0.002f) << c.t;
}

TEST(SynthTest, LayeredTonesSitAtTheirStartTimes) {
    const Synth synth;
    const Synth::Envelope env{.release = 0.01f};
    const auto clip = synth.layer("two", {{.duration = 0.1f, .envelope = env},
                                          {.frequency = 880, .duration = 0.1f, .start = 0.2f, .envelope = env}});
    const auto& s = clip->samples();
    // The second tone ends last: 0.2 start + 0.1 duration + 0.01 release. The first is over at
    // 0.11, which leaves the silent gap checked below.
    EXPECT_NEAR(clip->lengthSeconds(), 0.31, 1e-4);
    EXPECT_GT(peak(s, 0, at(0.1)), 0.3f);
    EXPECT_EQ(peak(s, at(0.11), at(0.2)), 0);
    EXPECT_GT(peak(s, at(0.2), at(0.3)), 0.3f);
}

TEST(SynthTest, NoiseIsSeededAndHeldAtItsRate) {
    const Synth synth;
    // For noise, the frequency is how often a new value is drawn. Zero means a new one on each
    // sample.
    const Synth::Tone white{.wave = Wave::Noise, .frequency = 0, .duration = 1, .envelope = kFlat, .seed = 7};
    const auto a = synth.tone("a", white);
    EXPECT_EQ(a->samples(), synth.tone("b", white)->samples());
    Synth::Tone other = white;
    other.seed = 8;
    EXPECT_NE(a->samples(), synth.tone("c", other)->samples());

    const struct {
        float frequency;
        double changesPerSecond;
    } cases[] = {{0, kRate}, {1000, 1000}};
    for (const auto& c : cases) {
        Synth::Tone t = white;
        t.frequency = c.frequency;
        const auto clip = synth.tone("n", t);
        const auto& s = clip->samples();
        std::size_t changes = 0;
        for (std::size_t i = at(0.1) + 1; i < at(0.9); ++i) changes += s[i] != s[i - 1];
        // The window is 0.8 seconds long, so 1000 Hz should give 800 changes, give or take 10.
        EXPECT_NEAR(static_cast<double>(changes), 0.8 * c.changesPerSecond, 0.01 * 0.8 * c.changesPerSecond + 2)
            << c.frequency;
        EXPECT_GT(peak(s, 0, s.size()), 0.4f);
    }
}

TEST(SynthTest, NoteNames) {
    const struct {
        const char* name;
        // Equal temperament around A4 = 440: C4 lies nine semitones lower, so 440 * 2^(-9/12) =
        // 261.626. Lower-case letters, flats and negative octaves are accepted as well.
        float hz;
    } known[] = {{"A4", 440}, {"C4", 261.626f}, {"F#5", 739.989f}, {"Bb3", 233.082f}, {"a0", 27.5f}, {"C-1", 8.176f}};
    for (const auto& k : known) {
        const auto f = Synth::noteFrequency(k.name);
        ASSERT_TRUE(f) << k.name;
        EXPECT_NEAR(*f, k.hz, 0.01f) << k.name;
    }
    // A note needs its octave, so "C" fails. "R" is a rest in sequences but has no frequency.
    for (const char* bad : {"", "C", "C#", "H4", "4", "Cx4", "C4.5", "R"})
        EXPECT_FALSE(Synth::noteFrequency(bad)) << bad;
}

TEST(SynthTest, SequencePlaysEachNoteInItsBeats) {
    const Synth synth;
    // 120 beats per minute: half a second per beat.
    const Synth::Voice melody{.notes = "C4:1 E4:0.5 G4:0.5 R:1 C5"};
    const auto clip = synth.sequence("tune", 120, {melody});
    const auto& s = clip->samples();
    ASSERT_EQ(s.size(), at(2.0));
    const double slots[] = {0, 0.5, 0.75, 1.0, 1.5, 2.0};
    for (std::size_t i = 0; i + 1 < std::size(slots); ++i) {
        const std::size_t from = at(slots[i]), to = at(slots[i + 1]);
        // Unlike in a single tone, the release must fit inside the note's own beats, or it would
        // run into the next slot.
        EXPECT_EQ(s[to - 1], 0) << "each note is released by the end of its beats, " << i;
        if (i == 3)
            EXPECT_EQ(peak(s, from, to), 0) << "the rest";
        else
            EXPECT_GT(peak(s, from, to), 0.2f) << i;
    }
    EXPECT_NEAR(static_cast<double>(signChanges(s, at(1.5), at(2.0))), 2 * 523.25 * 0.5, 4);  // C5
}

TEST(SynthTest, SequenceVoicesAreMixedAndTheLongestSetsTheLength) {
    const Synth synth;
    const Synth::Voice melody{.wave = Wave::Square, .volume = 0.2f, .notes = "C5 E5 G5:2"};
    const Synth::Voice bass{.wave = Wave::Triangle, .volume = 0.3f, .notes = "C3:2 G2:3"};
    // A beat lasts 0.4 seconds here. The melody has 4 beats and the bass 5, so the mix is 2
    // seconds long.
    const auto both = synth.sequence("theme", 150, {melody, bass});
    const auto melodyAlone = synth.sequence("m", 150, {melody});
    const auto bassAlone = synth.sequence("b", 150, {bass});
    const auto& m = melodyAlone->samples();
    const auto& b = bassAlone->samples();
    ASSERT_EQ(both->samples().size(), at(5 * 0.4));
    ASSERT_EQ(b.size(), both->samples().size());
    ASSERT_EQ(m.size(), at(4 * 0.4));
    // Mixing is plain addition without rescaling; once the melody has run out, the bass stands
    // alone.
    for (std::size_t i = 0; i < b.size(); ++i)
        ASSERT_NEAR(both->samples()[i], b[i] + (i < m.size() ? m[i] : 0.0f), 1e-6f) << i;
    // A theme is megabytes: it keeps no room beyond its samples.
    EXPECT_EQ(both->samples().capacity(), both->samples().size());
}

TEST(SynthTest, UnreadableSequencesThrow) {
    const Synth synth;
    // Lengths must be finite and above zero, with a single colon at most. "inf" and "nan" are
    // listed because number parsers commonly accept them.
    for (const char* notes : {"C4:x", "H4", "C4:0", "C4:-1", "C4:1:2", "C4:inf", "C4:nan"})
        EXPECT_THROW(synth.sequence("bad", 120, {{.notes = notes}}), std::invalid_argument) << notes;
    EXPECT_THROW(synth.sequence("bad", 0, {{.notes = "C4"}}), std::invalid_argument);
}

}  // namespace
