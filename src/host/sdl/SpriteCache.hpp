#pragma once
// The game's SVG art as textures, rasterised near the size each sprite is drawn at, so it is
// sharp in a small window and on a big screen alike. Sizes are rounded up to a ladder of
// steps a quarter octave apart: an animated scale reuses a few textures instead of making one
// per frame. A sprite drawn at one size for a while gets a texture of exactly that size, which
// is copied without scaling (several times faster in software). A sprite without its file
// draws as a checkered placeholder and is logged once. For SDL's software renderer an exact
// texture also keeps its pixels as an RLE-coded surface: our flat art is mostly fully opaque or
// fully clear, and RLE copies opaque runs and skips clear ones instead of blending every pixel.
// That renderer puts a copy down at its size truncated, so an exact texture there has that
// size; and a size that comes back (a sway, a breath) gets its own texture the second time,
// resampled from the ladder's: stretching and blending every pixel in every frame costs it
// several times a straight copy.

#include <SDL_render.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/sdl/FrameCache.hpp"

namespace host {
class Log;
}

namespace host::sdl {

struct SpriteTexture {
    SDL_Texture* texture = nullptr;
    float aspect = 1;  // the art's own width / height
    bool placeholder = false;
    SDL_Surface* surface = nullptr;  // the RLE-coded pixels of an exact texture, software only
    SDL_Rect opaqueBox{};            // pixels all fully opaque
    std::uint64_t serial = 0;        // the texture's own (see CachedTexture)
};

// A ladder raster has height 0 (it follows the art's proportions); an exact one has both.
struct SpriteKey {
    std::string name;
    int width = 0, height = 0;
    bool operator==(const SpriteKey&) const = default;
};

struct SpriteKeyHash {
    std::size_t operator()(const SpriteKey& key) const {
        const std::uint64_t size = static_cast<std::uint64_t>(key.width) << 20 | static_cast<std::uint64_t>(key.height);
        return std::hash<std::string>{}(key.name) ^ static_cast<std::size_t>(size * 0x9e3779b97f4a7c15ull);
    }
};

class SpriteCache {
public:
    static constexpr std::uint64_t kKeepFrames = 300;
    static constexpr int kSmallestRaster = 8;
    static constexpr int kLargestRaster = 4096;
    // Frames in a row at one size before the sprite gets a texture of exactly that size.
    static constexpr int kSteadyFrames = 30;

    SpriteCache(SDL_Renderer* renderer, std::filesystem::path artFolder, Log& log);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite for a drawing `width` x `height` output pixels large (before any fill).
    SpriteTexture get(const std::string& name, float width, float height);
    // The art's own width / height; 0 for a sprite without art.
    float aspect(const std::string& name);
    void endFrame() {
        textures_.endFrame();
        ++frame_;
    }
    std::size_t textureCount() const { return textures_.size(); }

    // The raster width, from the ladder, that covers `wanted` pixels.
    static int rasterWidth(float wanted);

private:
    struct DrawnSize {
        int width = 0, height = 0;
        std::uint64_t frame = 0;  // last drawn in
    };
    struct Source {
        std::string svg;
        float width = 0, height = 0;
        bool missing = true;
        // The size it was last drawn at, and in how many frames in a row up to then.
        int drawnWidth = 0, drawnHeight = 0;
        std::uint64_t drawnFrame = 0;
        int steadyFrames = 0;
        std::vector<DrawnSize> sizes;  // drawn within the last kKeepFrames frames (software)
    };
    Source& source(const std::string& name);
    // Counts the frames in a row the sprite is drawn at this size; true once it is steady.
    bool steady(Source& s, int width, int height) const;
    // True when the sprite was drawn at this size before, then at others, and is back at it.
    bool returned(Source& s, int width, int height) const;
    CachedTexture make(const Source& s, int raster, int exactWidth, int exactHeight);
    // The ladder's texture stretched to that size as a draw of it would stretch it.
    CachedTexture resample(const CachedTexture& ladder, int width, int height);

    SDL_Renderer* renderer_;
    bool software_;
    std::filesystem::path folder_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    FrameCache<SpriteKey, SpriteKeyHash> textures_{kKeepFrames};
    std::uint64_t frame_ = 1;
    SDL_Texture* placeholder_ = nullptr;
    std::uint64_t placeholderSerial_ = nextTextureSerial();
};

}  // namespace host::sdl
