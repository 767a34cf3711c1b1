// The floor of the browser start-up benchmark: the browser build's SDL started as the game
// starts it, a window and a renderer of the canvas's size and one cleared frame presented,
// marked as the game marks its first one.
#include <SDL.h>
#include <emscripten.h>

namespace {

SDL_Renderer* renderer = nullptr;

void frame() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    EM_ASM({
        performance.mark('fs-first-frame');
        window.fsFirstFrame = true;
    });
    emscripten_cancel_main_loop();
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    // The frame is presented from the browser's animation frame, as the game's are.
    emscripten_set_main_loop(frame, 0, false);
    return 0;
}
