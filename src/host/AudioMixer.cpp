/*
 * Turns the sources' playback state into voices and mixes those into the device's buffer. Each
 * update moves the sources on, lets them hold their samples, then marks and sweeps the voices
 * under the mutex: a voice that no source still plays is erased. Sounds and voices are matched by
 * id, so a restarted sound gets a new voice.
 */
#include "host/AudioMixer.hpp"

#include <algorithm>
#include <cmath>

#include "host/AudioSource.hpp"
#include "host/Host.hpp"

namespace host {

void AudioMixer::add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioMixer::remove(AudioSource& source) {
    std::erase(sources_, &source);
    std::lock_guard lock(mutex_);
    // The ids come from the source's own sounds, so this must run before the source clears them.
    if (source.main_) voices_.erase(source.main_->id);
    for (const auto& s : source.oneShots_) voices_.erase(s.id);
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

template <typename Sound>
void AudioMixer::keep(const Sound& sound, float gain, bool loop) {
    auto [it, added] = voices_.try_emplace(sound.id);
    Voice& v = it->second;
    if (added) {
        v.clip = sound.clip;
        // Only a new voice takes the source's position: 0.5 s at 44100 Hz starts at sample 22050.
        // After that render() alone moves the cursor, so uneven frame times do not make it jump.
        v.cursor = sound.position * sound.clip->sampleRate();
    }
    if (!v.samples) v.samples = sound.samples;
    v.gain = gain;
    v.loop = loop;
    v.seen = true;
}

void AudioMixer::update(Host& host) {
    const double dt = host.time().unscaledDeltaTime();
    const std::uint64_t frame = host.time().frameCount();
    for (AudioSource* s : sources_) s->advance(dt, frame);
    // Outside the lock: making a piece of music must not hold up the audio thread.
    for (AudioSource* s : sources_) s->holdSamples(output_);

    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) v.seen = false;
    for (const AudioSource* s : sources_) {
        const float gain = s->mute_ ? 0.0f : s->volume_;
        if (s->main_ && s->delay_ <= 0) keep(*s->main_, gain, s->loop_);
        for (const auto& shot : s->oneShots_) keep(shot, gain * shot.volumeScale, false);
    }
    std::erase_if(voices_, [](const auto& entry) { return !entry.second.seen; });
}

void AudioMixer::render(Voice& v, float* out, std::size_t frames, int sampleRate) {
    const double n = static_cast<double>(v.clip->sampleCount());
    // Clip samples per output sample: a 22050 Hz clip on a 44100 Hz device moves by 0.5, and reads
    // between two samples are interpolated.
    const double step = static_cast<double>(v.clip->sampleRate()) / sampleRate;
    if (v.gain == 0 || !v.samples) {  // silent, but it keeps its place
        v.cursor += step * static_cast<double>(frames);
        if (v.loop) v.cursor = std::fmod(v.cursor, n);
        return;
    }
    const std::vector<float>& samples = *v.samples;
    for (std::size_t i = 0; i < frames; ++i) {
        if (v.cursor >= n) {
            if (!v.loop) return;
            // fmod keeps the fraction past the end, so a loop of 100 samples at 100.5 resumes at
            // 0.5.
            v.cursor = std::fmod(v.cursor, n);
        }
        const auto at = static_cast<std::size_t>(v.cursor);
        const float frac = static_cast<float>(v.cursor - static_cast<double>(at));
        const float a = samples[at];
        const float b = at + 1 < samples.size() ? samples[at + 1] : (v.loop ? samples[0] : a);
        out[i] += v.gain * (a + (b - a) * frac);
        v.cursor += step;
    }
}

void AudioMixer::mix(float* out, std::size_t frames, int sampleRate) {
    std::fill(out, out + frames, 0.0f);
    if (sampleRate <= 0) return;
    std::lock_guard lock(mutex_);
    for (auto& [id, v] : voices_) render(v, out, frames, sampleRate);
    // Clamped after the sum and the master volume: two voices at 0.8 with a master volume of 0.5
    // give 0.8, not a clipped 0.5.
    for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i] * masterVolume_, -1.0f, 1.0f);
}

}  // namespace host
