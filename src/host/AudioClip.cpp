#include "host/AudioClip.hpp"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

int validRate(int sampleRate) { return sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate; }

void clampAll(std::vector<float>& samples) {
    for (float& s : samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(validRate(sampleRate)) {
    clampAll(samples_);
    std::call_once(once_, [] {});
    made_ = true;
}

AudioClip::AudioClip(Later, std::string name, Maker make) : name_(std::move(name)), make_(std::move(make)) {}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, Maker make) {
    return std::shared_ptr<const AudioClip>(new AudioClip(Later{}, std::move(name), std::move(make)));
}

const AudioClip* AudioClip::madeLater() const {
    std::call_once(once_, [this] {
        if (make_) later_ = make_();
        make_ = nullptr;
        made_ = true;
    });
    return later_.get();
}

const std::vector<float>& AudioClip::samples() const {
    const AudioClip* later = madeLater();
    return later ? later->samples() : samples_;
}

int AudioClip::sampleRate() const {
    const AudioClip* later = madeLater();
    return later ? later->sampleRate() : sampleRate_;
}

}  // namespace host
