#pragma once
// A sound: mono float samples in [-1, 1] at a sample rate. Immutable once made, shared as
// std::shared_ptr<const AudioClip> by whoever plays it.
// A long piece of music may instead be made only while it is heard: its length and rate are
// known at once, its samples are made when a player holds them and let go when the last
// holder is done, so music that is not playing, or has no device to play on, costs no memory.
// A short effect may be made the first time anything about it is asked and kept from then on,
// so it costs nothing before it is first played.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace host {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;
    using Samples = std::shared_ptr<const std::vector<float>>;
    using Maker = std::function<std::shared_ptr<const AudioClip>()>;

    // Samples outside [-1, 1] are clamped; a sample rate below 1 becomes the default.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // A clip of `sampleCount` samples at `sampleRate` that `make` gives each time its samples
    // are held after they were let go. Holding one may take a while: players do it on the
    // main thread, never the audio thread. Throws std::logic_error when `make` gives a clip
    // of another length or rate.
    static std::shared_ptr<const AudioClip> WhenHeard(std::string name, std::size_t sampleCount, int sampleRate,
                                                      Maker make);
    // A clip that `make` gives at the first question about its samples, length or rate, and
    // kept (a null one is silent). Players ask on the main thread when they start it.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, Maker make);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const;
    std::size_t sampleCount() const;
    double lengthSeconds() const { return static_cast<double>(sampleCount()) / sampleRate(); }
    // Whether the samples are made only while held.
    bool whenHeard() const { return make_ && !deferred_; }
    // Whether the samples exist now.
    bool made() const;
    // The samples, kept while the pointer lives.
    Samples hold() const;
    // The samples, kept for the clip's life: for measuring a clip, not for playing it.
    const std::vector<float>& samples() const;

private:
    struct Later {};
    AudioClip(Later, std::string name, std::size_t sampleCount, int sampleRate, Maker make);
    // A deferred clip made now if it is not yet; the caller holds mutex_.
    void makeDeferred() const;

    std::string name_;
    // A deferred clip learns both from the clip it makes.
    mutable std::size_t sampleCount_ = 0;
    mutable int sampleRate_ = kDefaultSampleRate;
    bool deferred_ = false;
    Samples samples_;  // immediate clips, or a made one asked for samples()
    Maker make_;
    mutable std::mutex mutex_;  // guards what follows and samples_ of a clip made when heard
    mutable std::weak_ptr<const std::vector<float>> held_;
    mutable Samples kept_;
};

}  // namespace host
