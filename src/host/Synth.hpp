#pragma once
// Makes the game's sounds and music: tones of a few wave shapes, noise, ADSR
// envelopes, pitch slides and a note sequencer. Deterministic: the same request gives the same
// samples (noise comes from a seed).
//
//   Synth synth;
//   auto pop = synth.tone("Pop", {.wave = Synth::Wave::Sine, .frequency = 600, .endFrequency = 900,
//                                 .duration = 0.08f});
//   auto theme = synth.sequence("Theme", 120, {{.wave = Synth::Wave::Square, .notes = "C5:1 E5 G5:2"},
//                                              {.wave = Synth::Wave::Triangle, .notes = "C3:2 G2:2"}});

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/AudioClip.hpp"

namespace host {

class Synth {
public:
    enum class Wave { Sine, Square, Triangle, Saw, Noise };

    // Attack, decay and release in seconds, sustain as a level of the peak. Attack and release
    // last at least kMinimumRamp, so a sound starts and ends at 0 without a click.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.05f;
        float sustain = 0.8f;
        float release = 0.05f;
    };
    static constexpr float kMinimumRamp = 0.002f;

    struct Tone {
        Wave wave = Wave::Sine;
        // Hz; for noise, how often it takes a new random value (0: every sample).
        float frequency = 440;
        float endFrequency = 0;  // slides there over the tone when above 0
        float duration = 0.2f;   // held this long, then released
        float volume = 0.5f;     // peak level
        float start = 0;         // seconds into a layered sound
        Envelope envelope;
        std::uint32_t seed = 1;  // of the noise
    };

    // A line of a sequence: notes as "pitch:beats" separated by spaces ("C4:1 F#5:0.5 R:2");
    // the beats default to 1; "R" or "-" is a rest.
    struct Voice {
        Wave wave = Wave::Square;
        float volume = 0.3f;
        Envelope envelope;
        std::string notes;
        std::uint32_t seed = 1;
    };

    explicit Synth(int sampleRate = AudioClip::kDefaultSampleRate);
    int sampleRate() const { return sampleRate_; }

    std::shared_ptr<const AudioClip> tone(std::string name, const Tone& tone) const;
    // Tones summed at their start times; as long as the last one to end.
    std::shared_ptr<const AudioClip> layer(std::string name, const std::vector<Tone>& tones) const;
    // The voices played together at `beatsPerMinute`. Each note is released within its own
    // beats, so the clip lasts exactly as long as its longest voice and loops without a seam.
    // Throws std::invalid_argument for a note or tempo it cannot read.
    std::shared_ptr<const AudioClip> sequence(std::string name, float beatsPerMinute,
                                              const std::vector<Voice>& voices) const;

    // The same sequence, made only while it is heard (see AudioClip::WhenHeard); its notes are
    // read at once.
    std::shared_ptr<const AudioClip> sequenceWhenHeard(std::string name, float beatsPerMinute,
                                                       std::vector<Voice> voices) const;

    // Equal temperament with A4 at 440 Hz: "C4", "F#5", "Bb3"; empty for anything else.
    static std::optional<float> noteFrequency(std::string_view note);

private:
    struct Render {
        Wave wave;
        float frequency, endFrequency, volume;
        Envelope envelope;
        std::uint32_t seed;
    };
    // Adds a sound of `total` samples at `offset`, released over its last `release` samples.
    void add(std::vector<float>& out, std::size_t offset, std::size_t total, std::size_t release,
             const Render& r) const;
    std::size_t samplesOf(double seconds) const;
    struct Score;
    Score score(float beatsPerMinute, const std::vector<Voice>& voices) const;

    int sampleRate_;
};

}  // namespace host
