/*
 * Opens an SDL device whose callback pulls samples from the mixer, and tells the mixer when it has
 * an output and when it has none. A failed open leaves `device_` at 0, and then the destructor
 * touches neither.
 */
#include "host/sdl/AudioDevice.hpp"

#include <SDL.h>

#include "host/AudioClip.hpp"
#include "host/AudioMixer.hpp"

namespace host::sdl {

static_assert(AudioDevice::kSampleRate == AudioClip::kDefaultSampleRate, "the device plays the clips' rate");

AudioDevice::AudioDevice(AudioMixer& mixer) : mixer_(mixer) {
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) {
        problem_ = SDL_GetError();
        return;
    }
    rate_ = got.freq;
    // SDL opens a device paused, so the mixer knows of its output before the first callback can
    // run.
    mixer_.setOutput(true);
    SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    mixer_.setOutput(false);
}

void AudioDevice::callback(void* self, Uint8* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    device->mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float),
                       device->rate_);
}

}  // namespace host::sdl
