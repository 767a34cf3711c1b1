#pragma once
// The sound device, fed by the host's mixer from SDL's audio thread. Opened at the rate the
// game's clips are made at, in mono floats; SDL converts to whatever the device takes.

#include <SDL_audio.h>

#include <string>

namespace host {
class AudioMixer;
}

namespace host::sdl {

class AudioDevice {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr Uint16 kBufferFrames = 1024;

    // The audio subsystem must have started; when no device opens, isOpen() is false and the
    // game runs silently. Plays at once, and is the mixer's output while open.
    explicit AudioDevice(AudioMixer& mixer);
    // Stops the callback before the mixer can go.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isOpen() const { return device_ != 0; }
    const std::string& problem() const { return problem_; }
    int sampleRate() const { return rate_; }

private:
    static void callback(void* self, Uint8* stream, int bytes);

    AudioMixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = kSampleRate;
    std::string problem_;
};

}  // namespace host::sdl
