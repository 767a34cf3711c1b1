#pragma once
// A sound: mono float samples in [-1, 1] at a sample rate. Immutable once made, shared as
// std::shared_ptr<const AudioClip> by whoever plays it (the mixer keeps it alive while mixing).
// A clip may also be made only when its samples are first asked for, so a long piece of music
// that is never played costs no memory; it then takes the made clip's samples and rate.

#include <atomic>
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
    using Maker = std::function<std::shared_ptr<const AudioClip>()>;

    // Samples outside [-1, 1] are clamped; a sample rate below 1 becomes the default.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);
    // A clip made by `make` at the first question about its samples or rate (a null one is
    // silent). Players ask on the main thread when they start it, so the audio thread never
    // waits for it.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, Maker make);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const;
    const std::vector<float>& samples() const;
    std::size_t sampleCount() const { return samples().size(); }
    double lengthSeconds() const { return static_cast<double>(sampleCount()) / sampleRate(); }
    // Whether the samples exist yet.
    bool made() const { return made_.load(); }

private:
    struct Later {};
    AudioClip(Later, std::string name, Maker make);
    // The made clip of a deferred one, made now if it is not yet.
    const AudioClip* madeLater() const;

    std::string name_;
    std::vector<float> samples_;
    int sampleRate_ = kDefaultSampleRate;
    mutable std::once_flag once_;
    mutable Maker make_;
    // Held whole rather than copied out: a theme's samples are megabytes.
    mutable std::shared_ptr<const AudioClip> later_;
    mutable std::atomic<bool> made_{false};
};

}  // namespace host
