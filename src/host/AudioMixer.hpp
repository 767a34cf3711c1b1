#pragma once
// Sums what the audio sources play into the samples the sound device asks for.
//
// Threading: everything but mix() belongs to the main thread. update(), once per frame,
// advances the enabled sources on the unscaled frame time and copies what each one plays
// (clip, gain, loop) into the mixer's own voices, under the mixer's mutex. mix() may be
// called from any thread (the device's audio callback): it takes that mutex itself, reads
// only the voices, never a component, and keeps the clips alive through shared pointers.
// Callers must not hold the mutex around it. Each voice keeps its own read position, so the
// device's pace decides what is heard, while the sources' playback positions follow the
// frame clock; a sound that ended on the frame clock is dropped at the next update.
// Clips made when heard are held only while the mixer has an output (a sound device pulls
// mix()) and one of its voices plays them; without one they keep their place silently.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "host/AudioClip.hpp"

namespace host {

class AudioSource;
class Host;

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void update(Host& host);
    // Writes `frames` mono samples at `sampleRate`: every playing, non-muted source x its
    // volume, x the master volume, clamped to [-1, 1]. Thread-safe.
    void mix(float* out, std::size_t frames, int sampleRate);

    float masterVolume() const;
    void setMasterVolume(float volume);  // clamped to [0, 1]
    std::size_t sourceCount() const { return sources_.size(); }
    // Sounds the next mix() plays, muted ones included.
    std::size_t voiceCount() const;
    // Whether something pulls mix(): set by the sound device while it is open.
    bool hasOutput() const { return output_; }
    void setOutput(bool open) { output_ = open; }

private:
    friend class AudioSource;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        AudioClip::Samples samples;  // none yet: silent
        double cursor = 0;           // in the clip's samples
        float gain = 0;
        bool loop = false;
        bool seen = false;
    };

    void add(AudioSource& source);
    // Also silences its voices at once, before the next update.
    void remove(AudioSource& source);
    template <typename Sound>
    void keep(const Sound& sound, float gain, bool loop);
    static void render(Voice& voice, float* out, std::size_t frames, int sampleRate);

    std::vector<AudioSource*> sources_;  // enabled sources, main thread only
    bool output_ = false;                // main thread only

    mutable std::mutex mutex_;  // guards what follows
    std::unordered_map<std::uint64_t, Voice> voices_;
    float masterVolume_ = 1;
};

}  // namespace host
