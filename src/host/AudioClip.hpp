#pragma once
// A sound: mono float samples in [-1, 1] at a sample rate. Immutable once made, shared as
// std::shared_ptr<const AudioClip> by whoever plays it (the mixer keeps it alive while mixing).

#include <cstddef>
#include <string>
#include <vector>

namespace host {

class AudioClip {
public:
    static constexpr int kDefaultSampleRate = 44100;

    // Samples outside [-1, 1] are clamped; a sample rate below 1 becomes the default.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    std::size_t sampleCount() const { return samples_.size(); }
    double lengthSeconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

}  // namespace host
