#pragma once
// A frame as the renderer puts it on screen: each item of the draw list resolved into a call,
// with the texture chosen for it (none for a plain rectangle), its colour and where it lands in
// output pixels, as an upright copy or as triangles. Two calls compare equal exactly when they
// put down the same pixels, so the renderer tells what stayed the same from one frame to the
// next by its calls: an item does not show which texture its sprite got.

#include <SDL_render.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace host::sdl {

struct DrawCall {
    // Neither: a plain rectangle. A surface: its pixels blitted straight (software).
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;  // the pixels' (see CachedTexture)
    SDL_Surface* surface = nullptr;
    SDL_Rect opaqueBox{};  // of the pixels: all fully opaque
    SDL_Color color{255, 255, 255, 255};
    // Upright: `source` of the texture onto `target`, mirrored by `flip`. Otherwise the frame's
    // vertices from `first`, `count` of them, three to a triangle.
    bool upright = true;
    SDL_Rect source{};
    SDL_FRect target{};
    int flip = SDL_FLIP_NONE;
    std::size_t first = 0, count = 0;
    SDL_Rect bounds{};  // every output pixel it may touch
    SDL_FRect uv{};     // upright: the texture's coordinates at `target`'s corner and the opposite one
    // Pixels still to be asked for, once the call is known to show: 1 + the index of the
    // drawer's request; 0 for none.
    std::size_t request = 0;

    bool textured() const { return texture || surface; }
    // Every pixel it puts down is opaque.
    bool solid() const;
    // The output pixels it surely covers with opaque ones, whichever way the renderer rounds
    // and filters; empty when none.
    SDL_Rect cover() const;
};

class DrawFrame {
public:
    void clear() {
        calls_.clear();
        vertices_.clear();
    }
    // A call drawn as `count` vertices (set for triangles only); works out its bounds.
    void add(DrawCall call, const SDL_Vertex* vertices = nullptr, std::size_t count = 0);
    const std::vector<DrawCall>& calls() const { return calls_; }
    const SDL_Vertex* vertices(const DrawCall& call) const { return vertices_.data() + call.first; }

    // How many first calls put down the same pixels as the first calls of `other`.
    std::size_t sharedPrefix(const DrawFrame& other) const;
    // Drops the calls that show nothing within `clip`: outside it, or under the cover of a
    // later opaque call. Going from the top down, each call that shows is first given to
    // `shows`, which may complete it (its texture decides its cover) or drop it by answering false.
    void dropHidden(const SDL_Rect& clip, const std::function<bool(DrawCall&)>& shows = {});
    // Keeps the calls for which `shows` (as above) answers true.
    void keepIf(const std::function<bool(DrawCall&)>& shows);

private:
    bool same(const DrawCall& mine, const DrawFrame& other, const DrawCall& theirs) const;

    std::vector<DrawCall> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<SDL_Rect> covers_;  // kept between frames: no allocation per frame
    std::vector<bool> hidden_;
};

}  // namespace host::sdl
