#pragma once
// The picture of a frame's first calls, kept while they stay the same: laid down whole it
// costs one opaque copy of the output, however many translucent layers it holds. A screen
// mostly keeps its backdrop, its dimming and its panels still while a few things move on top
// of them, and the bottom-most call that moved is where the kept picture ends.
//
// It is made of the calls that the last two frames shared with this one, so a screen that
// changes all over in every frame (a fade) is drawn as before, without a copy made in vain.
// With SDL's software renderer and its target surface at hand it is a copy of that surface's
// pixels; with any other renderer, a texture the renderer draws into, where it can.

#include <SDL_render.h>

#include <cstddef>

namespace host::sdl {

class KeptLayer {
public:
    // How a frame is drawn: all of its calls, or the first `count` from the kept picture (made
    // anew first, for `Make`) and the others drawn over it.
    enum class Step { DrawAll, Make, LayDown };
    struct Plan {
        Step step = Step::DrawAll;
        std::size_t count = 0;
    };

    explicit KeptLayer(SDL_Renderer* renderer);
    ~KeptLayer();
    KeptLayer(const KeptLayer&) = delete;
    KeptLayer& operator=(const KeptLayer&) = delete;

    // `shared`: how many first calls this frame shares with the last one; `target` and `size`:
    // this frame's software surface (or null) and output size. A kept picture of other calls,
    // or for another output, is let go.
    Plan plan(std::size_t shared, SDL_Surface* target, SDL_Point size);
    // Making: the picture's calls are drawn between the two, from a cleared output. The end
    // leaves them on the output too.
    bool beginMaking();
    void endMaking(std::size_t count);
    void layDown();
    // Let go, to be made again: what the renderer drew may have changed unseen.
    void forget();

private:
    SDL_Renderer* renderer_;
    bool targets_;  // the renderer can draw into a texture
    SDL_Surface* target_ = nullptr;
    SDL_Point size_{};
    std::size_t kept_ = 0;  // calls in the picture; 0 for none
    std::size_t lastShared_ = 0;
    SDL_Surface* copy_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace host::sdl
