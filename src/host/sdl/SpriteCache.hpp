#pragma once
// The game's SVG art as textures, rasterised near the size each sprite is drawn at, so it is
// sharp in a small window and on a big screen alike. Sizes are rounded up to a ladder of
// steps a quarter octave apart: an animated scale reuses a few textures instead of making one
// per frame. A sprite drawn at one size for a while gets a texture of exactly that size, which
// is copied without scaling (several times faster in software). A sprite without its file
// draws as a checkered placeholder and is logged once. For SDL's software renderer an exact
// raster drawn plainly is kept as a surface to blit instead, RLE-coded unless it is opaque: our
// flat art is mostly fully opaque or fully clear, and RLE copies opaque runs and skips clear
// ones instead of blending every pixel; a texture of it is made only for the draws that need
// the renderer (see FrameCache). One never drawn plainly (a dimming layer that fades) is kept
// as a texture only.
//
// A sprite drawn at one size from its first frame on, or again at the size it last stood still
// at, gets an exact raster at once: a screen costs one raster per sprite, not a ladder's and
// then an exact one.
//
// SDL's software renderer puts a copy down at its size truncated, so an exact raster there has
// that size; and a size that comes back (a sway, a breath) gets its own exact raster the second
// time, resampled from the ladder's: stretching and blending every pixel in every frame costs it
// several times a straight copy. Those rasters are held while the sprite is drawn, up to
// kReturnBytes per sprite, given to the sizes that come back first (where a sway turns); once it
// is gone they are idle rasters like any other.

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
    SDL_Texture* texture = nullptr;  // none yet for a surface (see CachedTexture)
    float aspect = 1;                // the art's own width / height
    bool placeholder = false;
    SDL_Surface* surface = nullptr;   // the pixels of an exact raster to blit, software only
    SDL_Rect opaqueBox{};             // pixels all fully opaque
    std::uint64_t serial = 0;         // the texture's own (see CachedTexture)
    int width = 0, height = 0;        // of the raster
    CachedTexture* cached = nullptr;  // the cache's entry, for this frame; none for the placeholder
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
    // Rasters not drawn in a frame kept at most, the most recently drawn first: a screen's
    // sprites hidden for a moment, not a whole screen left behind.
    static constexpr std::size_t kIdleBytes = 3u << 20;
    // A raster this big is made once the rasters not yet drawn in the frame are cut to the
    // idle budget: a new screen's backdrop is not added on top of the last screen's.
    static constexpr std::size_t kBigBytes = 1u << 20;
    // Of a sprite's exact rasters for sizes that came back (software): the intro's sway, ~21
    // sizes of a character about 480 x 310.
    static constexpr std::size_t kReturnBytes = 12u << 20;
    static constexpr int kSmallestRaster = 8;
    static constexpr int kLargestRaster = 4096;
    // Frames in a row at one size before the sprite gets a texture of exactly that size.
    static constexpr int kSteadyFrames = 30;

    SpriteCache(SDL_Renderer* renderer, std::filesystem::path artFolder, Log& log);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The sprite for a drawing `width` x `height` output pixels large (before any fill);
    // `toBlit`: drawn as a plain copy, which the software renderer blits from a surface, rather
    // than tinted, faded or turned through a texture.
    SpriteTexture get(const std::string& name, float width, float height, bool toBlit = true);
    // Counts a drawing of the sprite at that size in this frame, as get() does, for a drawing
    // whose pixels are asked for later in the frame or not at all (hidden): the raster it gets
    // then does not depend on what was hidden.
    void drawnAt(const std::string& name, float width, float height);
    // The art's own width / height; 0 for a sprite without art.
    float aspect(const std::string& name);
    void endFrame();
    std::size_t textureCount() const { return textures_.size(); }

    // The raster width, from the ladder, that covers `wanted` pixels.
    static int rasterWidth(float wanted);

private:
    struct DrawnSize {
        int width = 0, height = 0;
        std::uint64_t frame = 0;  // last drawn in
        bool exact = false;       // came back within the sprite's kReturnBytes
    };
    struct Source {
        std::string svg;
        float width = 0, height = 0;
        bool missing = true;
        // The size it was last drawn at, and in how many frames in a row up to then.
        int drawnWidth = 0, drawnHeight = 0;
        std::uint64_t drawnFrame = 0;
        int steadyFrames = 0;
        std::uint64_t firstFrame = 0;
        int steadyWidth = 0, steadyHeight = 0;  // the size it last stood still at
        std::vector<DrawnSize> sizes;           // drawn within the last kKeepFrames frames (software)
    };
    Source& source(const std::string& name);
    SDL_Point pixelSize(float width, float height) const;
    static bool fits(SDL_Point size);
    // Counts the frames in a row the sprite is drawn at this size; true once it is steady.
    bool steady(Source& s, int width, int height) const;
    // Keeps the sizes drawn lately; one drawn before, then others, and back at it is made exact
    // while the sprite's budget lasts.
    void noteSize(Source& s, int width, int height) const;
    // Whether the sprite's size is one that came back and gets an exact raster.
    static bool returned(const Source& s, int width, int height);
    CachedTexture make(const Source& s, int raster, int exactWidth, int exactHeight, bool toBlit);
    // The ladder's texture stretched to that size as a draw of it would stretch it.
    CachedTexture resample(const CachedTexture& ladder, int width, int height, bool toBlit);

    SDL_Renderer* renderer_;
    bool software_;
    std::filesystem::path folder_;
    Log& log_;
    std::unordered_map<std::string, Source> sources_;
    FrameCache<SpriteKey, SpriteKeyHash> textures_{kKeepFrames, kIdleBytes};
    std::uint64_t frame_ = 1;
    SDL_Texture* placeholder_ = nullptr;
    std::uint64_t placeholderSerial_ = nextTextureSerial();
};

}  // namespace host::sdl
