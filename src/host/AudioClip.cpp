#include "host/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace host {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate) {
    for (float& s : samples_) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

}  // namespace host
