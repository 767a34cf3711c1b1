#pragma once
// The game's SVG art as textures, rasterised near the size each sprite is drawn at, so it is
// sharp in a small window and on a big screen alike. Sizes are rounded up to a ladder of
// steps a quarter octave apart: an animated scale reuses a few textures instead of making one
// per frame. A sprite without its file draws as a checkered placeholder and is logged once.

#include <SDL_render.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>

#include "host/sdl/FrameCache.hpp"

namespace host {
class Log;
}

namespace host::sdl {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    float aspect = 1;  // the art's own width / height
    bool placeholder = false;
};

struct SpriteKeyHash {
    std::size_t operator()(const std::pair<std::string, int>& key) const {
        return std::hash<std::string>{}(key.first) ^ (static_cast<std::size_t>(key.second) * 0x9e3779b97f4a7c15ull);
    }
};

class SpriteCache {
public:
    static constexpr std::uint64_t kKeepFrames = 300;
    static constexpr int kSmallestRaster = 8;
    static constexpr int kLargestRaster = 4096;

    SpriteCache(SDL_Renderer* renderer, std::filesystem::path artFolder, Log& log);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite for a drawing `width` x `height` output pixels large (before any fill).
    SpriteTexture get(const std::string& name, float width, float height);
    void endFrame() { textures_.endFrame(); }
    std::size_t textureCount() const { return textures_.size(); }

    // The raster width, from the ladder, that covers `wanted` pixels.
    static int rasterWidth(float wanted);

private:
    struct Source {
        std::string svg;
        float width = 0, height = 0;
        bool missing = true;
    };
    const Source& source(const std::string& name);

    SDL_Renderer* renderer_;
    std::filesystem::path folder_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    FrameCache<std::pair<std::string, int>, SpriteKeyHash> textures_{kKeepFrames};
    SDL_Texture* placeholder_ = nullptr;
};

}  // namespace host::sdl
