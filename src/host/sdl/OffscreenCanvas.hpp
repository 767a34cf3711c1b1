#pragma once
// The canvas drawn without a display: SDL's software renderer on a surface of the canvas's
// size, saved as PNG. For screenshots and for measuring the drawing itself.

#include <SDL.h>

#include <filesystem>
#include <memory>

#include "host/sdl/DrawListRenderer.hpp"

namespace host {
class DrawList;
class Log;
}  // namespace host

namespace host::sdl {

class OffscreenCanvas {
public:
    // Throws std::runtime_error when SDL cannot make the surface or its renderer.
    OffscreenCanvas(int width, int height, std::filesystem::path artFolder, Log& log);
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // Draws the list into the surface.
    void render(const DrawList& list);
    bool savePng(const std::filesystem::path& file) const;
    SDL_Surface* surface() const { return surface_; }
    SDL_Renderer* renderer() const { return renderer_; }
    DrawListRenderer& drawer() { return *drawer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<DrawListRenderer> drawer_;
    Letterbox letterbox_;
};

}  // namespace host::sdl
