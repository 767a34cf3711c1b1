// The floor of the start-up and memory benchmarks: a program that starts SDL as the game does
// (video, events and audio, an audio device opened as the game opens its own), opens a window
// of the canvas's size, presents one cleared frame and ends. `software` draws it as the game
// draws without a GPU: SDL's software renderer on the window's surface, framebuffer
// acceleration off, unless SDL's variables say otherwise. Without it, SDL's default renderer
// (OpenGL where it can), as a bare GPU program draws.
#include <SDL.h>

#include <cstring>

#include "host/sdl/AudioDevice.hpp"

namespace {

void silence(void*, Uint8* stream, int bytes) { std::memset(stream, 0, static_cast<std::size_t>(bytes)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "software") == 0) {
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_AudioDeviceID audio = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = host::sdl::AudioDevice::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 1;
        want.samples = host::sdl::AudioDevice::kBufferFrames;
        want.callback = silence;
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // none without a sound card, as for the game
        if (audio != 0) SDL_PauseAudioDevice(audio, 0);
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    if (audio != 0) SDL_CloseAudioDevice(audio);
    SDL_Quit();
    return renderer ? 0 : 1;
}
