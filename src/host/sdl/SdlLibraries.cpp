#include "host/sdl/SdlLibraries.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>

namespace host::sdl {

SdlLibraries::SdlLibraries(bool video, bool audio) {
    // Linear filtering for every texture scaled to its place; the choice is read at creation.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 parts = SDL_INIT_EVENTS | (video ? SDL_INIT_VIDEO : 0u);
    if (SDL_Init(parts) != 0) throw std::runtime_error(SDL_GetError());
    if (TTF_Init() != 0) {
        const std::string problem = TTF_GetError();
        SDL_Quit();
        throw std::runtime_error(problem);
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (audio) {
        audio_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!audio_) audioProblem_ = SDL_GetError();
    }
}

SdlLibraries::~SdlLibraries() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

}  // namespace host::sdl
