#pragma once
// SDL with the parts asked for, SDL_ttf and SDL_image's PNG and JPEG codecs, for as long as
// this lives. Only video, audio and events are ever started (never the joystick); sound is
// optional: without a device the program runs silently.

#include <SDL.h>

#include <string>

namespace host::sdl {

class SdlLibraries {
public:
    // `video` for a window; without it only drawing to a surface works. Throws
    // std::runtime_error with SDL's message when a part that is needed cannot start.
    SdlLibraries(bool video, bool audio);
    ~SdlLibraries();
    SdlLibraries(const SdlLibraries&) = delete;
    SdlLibraries& operator=(const SdlLibraries&) = delete;

    bool hasAudio() const { return audio_; }
    // Why the sound did not start, when it did not.
    const std::string& audioProblem() const { return audioProblem_; }

private:
    bool audio_ = false;
    std::string audioProblem_;
};

}  // namespace host::sdl
