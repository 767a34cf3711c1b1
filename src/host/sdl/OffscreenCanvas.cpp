/*
 * Frames are drawn in memory through a chain of three: the surface, a software renderer that
 * writes into it, and a drawer that uses the renderer. They are built in that order and torn down
 * in reverse; savePng writes whatever the last render left in the surface.
 */
#include "host/sdl/OffscreenCanvas.hpp"

#include <SDL_image.h>

#include <stdexcept>

#include "host/Host.hpp"

namespace host::sdl {

OffscreenCanvas::OffscreenCanvas(int width, int height, std::filesystem::path artFolder, Log& log)
    : letterbox_(static_cast<float>(width), static_cast<float>(height), Host::kCanvasWidth, Host::kCanvasHeight) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        // The message is copied before further SDL calls can replace it. The destructor does not
        // run when a constructor throws, so the surface is freed here.
        const std::string problem = SDL_GetError();
        SDL_FreeSurface(surface_);
        throw std::runtime_error(problem);
    }
    drawer_ = std::make_unique<DrawListRenderer>(renderer_, std::move(artFolder), log);
}

OffscreenCanvas::~OffscreenCanvas() {
    drawer_.reset();  // its textures belong to the renderer
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void OffscreenCanvas::render(const DrawList& list) {
    drawer_->render(list, letterbox_, surface_);
    SDL_RenderFlush(renderer_);  // the surface holds the frame only once SDL's batch has run
}

bool OffscreenCanvas::savePng(const std::filesystem::path& file) const {
    return IMG_SavePNG(surface_, file.c_str()) == 0;
}

}  // namespace host::sdl
