/*
 * Keeps a clip's samples in one of three ways and hands them out through shared pointers. A clip
 * built from a vector has them from the start and takes no lock; the other two carry a maker,
 * which runs under mutex_. A deferred clip keeps the result for good in kept_, while one made when
 * heard only watches it through held_, so the samples go with their last holder unless samples()
 * pins them.
 */
#include "host/AudioClip.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace host {

namespace {

int validRate(int sampleRate) { return sampleRate > 0 ? sampleRate : AudioClip::kDefaultSampleRate; }

void clampAll(std::vector<float>& samples) {
    // Clamping alone would let NaN through, as every comparison with it is false, so it becomes
    // silence first.
    for (float& s : samples) s = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), sampleCount_(samples.size()), sampleRate_(validRate(sampleRate)) {
    clampAll(samples);
    samples_ = std::make_shared<const std::vector<float>>(std::move(samples));
}

AudioClip::AudioClip(Later, std::string name, std::size_t sampleCount, int sampleRate, Maker make)
    : name_(std::move(name)), sampleCount_(sampleCount), sampleRate_(validRate(sampleRate)), make_(std::move(make)) {}

std::shared_ptr<const AudioClip> AudioClip::WhenHeard(std::string name, std::size_t sampleCount, int sampleRate,
                                                      Maker make) {
    return std::shared_ptr<const AudioClip>(
        new AudioClip(Later{}, std::move(name), sampleCount, sampleRate, std::move(make)));
}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, Maker make) {
    auto clip =
        std::shared_ptr<AudioClip>(new AudioClip(Later{}, std::move(name), 0, kDefaultSampleRate, std::move(make)));
    clip->deferred_ = true;
    return clip;
}

void AudioClip::makeDeferred() const {
    // kept_ doubles as the mark that the maker has run, so a null clip stores an empty vector and
    // is not asked for again; a maker that throws leaves it null and is retried.
    if (kept_) return;
    const std::shared_ptr<const AudioClip> clip = make_();
    if (!clip) {
        kept_ = std::make_shared<const std::vector<float>>();
        return;
    }
    kept_ = clip->hold();
    sampleCount_ = clip->sampleCount();
    sampleRate_ = clip->sampleRate();
}

int AudioClip::sampleRate() const {
    if (!deferred_) return sampleRate_;
    std::lock_guard lock(mutex_);
    makeDeferred();
    return sampleRate_;
}

std::size_t AudioClip::sampleCount() const {
    if (!deferred_) return sampleCount_;
    std::lock_guard lock(mutex_);
    makeDeferred();
    return sampleCount_;
}

bool AudioClip::made() const {
    if (!make_) return true;
    std::lock_guard lock(mutex_);
    return kept_ || !held_.expired();
}

AudioClip::Samples AudioClip::hold() const {
    if (!make_) return samples_;
    std::lock_guard lock(mutex_);
    if (deferred_) {
        makeDeferred();
        return kept_;
    }
    if (kept_) return kept_;
    if (Samples held = held_.lock()) return held;
    const std::shared_ptr<const AudioClip> clip = make_();
    // The mixer bounds its reads by sampleCount(), so fewer samples than promised would be read
    // past the end.
    if (!clip || clip->whenHeard() || clip->sampleCount() != sampleCount_ || clip->sampleRate() != sampleRate_)
        throw std::logic_error("The clip \"" + name_ + "\" was made at another length or rate");
    held_ = clip->samples_;
    return clip->samples_;
}

const std::vector<float>& AudioClip::samples() const {
    if (!make_) return *samples_;
    // hold() locks mutex_ itself and the mutex is not recursive, so the lock below is taken only
    // after it returns.
    Samples held = hold();
    std::lock_guard lock(mutex_);
    kept_ = std::move(held);
    return *kept_;
}

}  // namespace host
