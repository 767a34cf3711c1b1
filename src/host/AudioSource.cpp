/*
 * Tracks one main sound and a list of one-shots on the frame clock, for the mixer to copy into
 * voices. Starting a sound checks that the source is active and the clip has samples, then stamps
 * it with a fresh id and the current frame. The mixer calls advance() and then holdSamples() each
 * frame; enabling the source adds it to the mixer, and disabling or destroying it takes it out.
 */
#include "host/AudioSource.hpp"

#include <algorithm>
#include <cmath>

#include "host/AudioMixer.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"

namespace host {

namespace {

std::uint64_t nextSoundId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Asking the length makes a deferred clip here, when play is requested. Empty clips never become
// sounds, so the fmod by length in advance() and in the mixer does not get a zero divisor.
bool audible(const std::shared_ptr<const AudioClip>& clip) { return clip && clip->sampleCount() > 0; }

}  // namespace

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    main_.reset();
    delay_ = 0;
}

void AudioSource::setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

bool AudioSource::canPlay() const {
    if (isActiveAndEnabled()) return true;
    host().log().warning("The audio source on the inactive element \"" + element().name() + "\" cannot play");
    return false;
}

AudioSource::Sound AudioSource::makeSound(std::shared_ptr<const AudioClip> clip, float volumeScale) const {
    return {nextSoundId(), std::move(clip), {}, 0, volumeScale, host().time().frameCount()};
}

void AudioSource::play() { playDelayed(0); }

void AudioSource::playDelayed(float seconds) {
    if (!canPlay()) return;
    // The old sound ends before the clip is checked, so playing without a usable clip still stops
    // what was playing.
    main_.reset();
    delay_ = 0;
    if (!audible(clip_)) return;
    main_ = makeSound(clip_, 1);
    delay_ = std::max(0.0f, seconds);
}

void AudioSource::stop() {
    main_.reset();
    delay_ = 0;
    oneShots_.clear();
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!canPlay() || !audible(clip)) return;
    oneShots_.push_back(makeSound(std::move(clip), std::max(0.0f, volumeScale)));
}

void AudioSource::advance(double seconds, std::uint64_t frame) {
    // A sound started during this frame has not been playing through the time before it.
    if (main_ && main_->startFrame != frame) {
        double run = seconds;
        if (delay_ > 0) {
            delay_ -= seconds;
            // Time left over after the delay counts as playing: with 0.1 s to wait and a 0.25 s
            // frame, the sound moves on by 0.15 s.
            run = delay_ < 0 ? -delay_ : 0;
            delay_ = std::max(0.0, delay_);
        }
        main_->position += run;
        const double len = main_->clip->lengthSeconds();
        if (main_->position >= len) {
            if (loop_)
                main_->position = std::fmod(main_->position, len);
            else
                main_.reset();
        }
    }
    for (Sound& s : oneShots_)
        if (s.startFrame != frame) s.position += seconds;
    std::erase_if(oneShots_, [](const Sound& s) { return s.position >= s.clip->lengthSeconds(); });
}

void AudioSource::holdSamples(bool heard) {
    const auto hold = [heard](Sound& s) {
        if (!s.samples && (heard || !s.clip->whenHeard())) s.samples = s.clip->hold();
    };
    if (main_) hold(*main_);
    for (Sound& s : oneShots_) hold(s);
}

void AudioSource::onEnable() {
    host().audio().add(*this);
    inMixer_ = true;
    if (playOnAwake_) play();
}

void AudioSource::onDisable() {
    leaveMixer();  // first: the mixer silences the sounds it still knows by id
    stop();
}

void AudioSource::onDestroy() { leaveMixer(); }

void AudioSource::leaveMixer() {
    // Disabling and destroying both come here; the flag makes the second call do nothing.
    if (!inMixer_) return;
    inMixer_ = false;
    host().audio().remove(*this);
}

}  // namespace host
