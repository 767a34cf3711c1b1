#pragma once
// Downloaded pictures decoded into textures, once per picture for as long as it is shown.
// A picture that cannot be decoded draws as nothing and is logged once.

#include <SDL_render.h>

#include <memory>
#include <unordered_set>

#include "host/Picture.hpp"
#include "host/sdl/FrameCache.hpp"

namespace host {
class Log;
}

namespace host::sdl {

class PictureCache {
public:
    static constexpr std::uint64_t kKeepFrames = 300;
    static constexpr std::size_t kIdleBytes = 2u << 20;  // of pictures not drawn in a frame (see FrameCache)

    PictureCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}

    // Its texture is null when the picture cannot be decoded.
    CachedTexture& get(const std::shared_ptr<const Picture>& picture);
    void endFrame() { textures_.endFrame(); }

private:
    SDL_Renderer* renderer_;
    Log& log_;
    // By address; the weak owner tells a picture that went from a new one at the same address.
    FrameCache<const Picture*> textures_{kKeepFrames, kIdleBytes};
    std::unordered_set<const Picture*> reported_;
};

}  // namespace host::sdl
