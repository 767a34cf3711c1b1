#include "host/sdl/SpriteCache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/sdl/SurfaceTexture.hpp"

namespace host::sdl {

namespace {

SDL_Surface* rasterise(const std::string& svg, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

// Magenta and dark squares: plainly not art, and seen on any background.
SDL_Texture* makePlaceholder(SDL_Renderer* renderer) {
    constexpr int kSize = 8;
    std::array<Uint32, kSize * kSize> pixels{};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            pixels[static_cast<std::size_t>(y * kSize + x)] = ((x / 4 + y / 4) % 2) ? 0xFFFF00FFu : 0xFF3D2C4Eu;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
    if (!texture) return nullptr;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kSize * static_cast<int>(sizeof(Uint32)));
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path artFolder, Log& log)
    : renderer_(renderer),
      software_(isSoftware(renderer)),
      folder_(std::move(artFolder)),
      log_(log),
      placeholder_(makePlaceholder(renderer)) {}

SpriteCache::~SpriteCache() {
    textures_.clear();
    if (placeholder_) SDL_DestroyTexture(placeholder_);
}

int SpriteCache::rasterWidth(float wanted) {
    if (!(wanted > kSmallestRaster)) return kSmallestRaster;
    if (wanted >= kLargestRaster) return kLargestRaster;
    const double steps = std::ceil(std::log2(static_cast<double>(wanted) / kSmallestRaster) * 4 - 1e-9);
    const double width = std::ceil(kSmallestRaster * std::exp2(steps / 4));
    return std::min(kLargestRaster, static_cast<int>(width));
}

SpriteCache::Source& SpriteCache::source(const std::string& name) {
    auto [it, added] = sources_.try_emplace(name);
    Source& s = it->second;
    if (!added) return s;
    const auto path = Files::isSafeRelativeName(name) ? folder_ / (name + ".svg") : std::filesystem::path{};
    if (auto text = path.empty() ? std::nullopt : Files::readFile(path)) {
        if (SDL_Surface* natural = rasterise(*text, 0)) {
            s = {std::move(*text), static_cast<float>(natural->w), static_cast<float>(natural->h), false};
            SDL_FreeSurface(natural);
        }
    }
    if (s.missing)
        log_.warning("Missing sprite \"" + name + "\" (no readable " + (name + ".svg") + " in " + folder_.string() +
                     "): drawn as a placeholder");
    return s;
}

float SpriteCache::aspect(const std::string& name) {
    const Source& s = source(name);
    return s.missing || s.height <= 0 ? 0.0f : s.width / s.height;
}

bool SpriteCache::steady(Source& s, int width, int height) const {
    if (s.drawnFrame == frame_)
        return s.steadyFrames >= kSteadyFrames && s.drawnWidth == width && s.drawnHeight == height;
    const bool same = s.drawnWidth == width && s.drawnHeight == height && s.drawnFrame + 1 == frame_;
    s.steadyFrames = same ? s.steadyFrames + 1 : 1;
    s.drawnWidth = width;
    s.drawnHeight = height;
    s.drawnFrame = frame_;
    return s.steadyFrames >= kSteadyFrames;
}

bool SpriteCache::returned(Source& s, int width, int height) const {
    std::erase_if(s.sizes, [this](const DrawnSize& d) { return frame_ - d.frame > kKeepFrames; });
    const auto it = std::find_if(s.sizes.begin(), s.sizes.end(),
                                 [&](const DrawnSize& d) { return d.width == width && d.height == height; });
    if (it == s.sizes.end()) {
        s.sizes.push_back({width, height, frame_});
        return false;
    }
    const bool back = it->frame + 1 < frame_;
    it->frame = frame_;
    return back;
}

CachedTexture SpriteCache::resample(const CachedTexture& ladder, int width, int height) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) return {};
    // Drawn into by the renderer with its scale mode, then kept as the exact texture.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    bool done = false;
    if (texture && SDL_SetRenderTarget(renderer_, texture) == 0) {
        // Every pixel as the ladder has it, alpha too: the draws tint, fade and blend later.
        SDL_SetTextureBlendMode(ladder.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(ladder.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(ladder.texture, 255);
        done = SDL_RenderCopy(renderer_, ladder.texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
        SDL_SetRenderTarget(renderer_, before);
    }
    CachedTexture made;
    if (done) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        made = {texture, width, height, {}, rleCopy(pixels), opaqueBox(pixels)};
    } else if (texture) {
        SDL_DestroyTexture(texture);
    }
    SDL_FreeSurface(pixels);
    return made;
}

CachedTexture SpriteCache::make(const Source& s, int raster, int exactWidth, int exactHeight) {
    SDL_Surface* surface = rasterise(s.svg, raster);
    if (!surface) return {};
    if (exactWidth > 0 && (surface->w != exactWidth || surface->h != exactHeight)) {
        // Resampled once to the drawn size: from here on every draw is a plain copy. Each copy
        // goes as soon as the next is made: a big picture is never held three times over.
        if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
            std::swap(surface, argb);
            SDL_FreeSurface(argb);
            SDL_Surface* exact =
                SDL_CreateRGBSurfaceWithFormat(0, exactWidth, exactHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) == 0) std::swap(surface, exact);
            SDL_FreeSurface(exact);
        }
    }
    CachedTexture made{textureOf(renderer_, surface), surface->w, surface->h, {}, nullptr, opaqueBox(surface)};
    if (software_ && exactWidth > 0 && made.texture) made.surface = rleCopy(surface);
    SDL_FreeSurface(surface);
    return made;
}

SpriteTexture SpriteCache::get(const std::string& name, float width, float height) {
    Source& s = source(name);
    if (s.missing || s.height <= 0) return {placeholder_, 1, true, nullptr, {}, placeholderSerial_};
    const float aspect = s.width / s.height;
    // Wide enough that the stretched texture has a pixel for every output pixel both ways.
    const int raster = rasterWidth(std::max(std::abs(width), std::abs(height) * aspect));
    const auto pixels = [this](float size) {
        return static_cast<int>(software_ ? std::abs(size) : std::round(std::abs(size)));
    };
    const int w = pixels(width), h = pixels(height);
    const bool fits = w >= 1 && h >= 1 && w <= kLargestRaster && h <= kLargestRaster;
    const bool steadySize = fits && steady(s, w, h);
    // An exact texture still kept serves at once: a scene drawing a backdrop the last scene
    // drew too does not make a ladder copy of it first.
    const CachedTexture* made = fits ? textures_.find({name, w, h}) : nullptr;
    if (!made && !steadySize && fits && software_ && returned(s, w, h))
        if (const CachedTexture* ladder = textures_.find({name, raster, 0}))
            if (CachedTexture resampled = resample(*ladder, w, h); resampled.texture)
                made = &textures_.insert({name, w, h}, resampled);
    const bool exact = steadySize || made != nullptr;
    const SpriteKey key{name, exact ? w : raster, exact ? h : 0};
    if (!made) made = textures_.find(key);
    if (!made) {
        // The ladder's texture it replaces goes first: both would be held for a while, and a
        // picture as big as the canvas takes megabytes.
        if (exact) textures_.erase({name, raster, 0});
        made = &textures_.insert(key, make(s, raster, exact ? w : 0, exact ? h : 0));
    }
    return {made->texture, aspect, false, made->surface, made->opaqueBox, made->serial};
}

}  // namespace host::sdl
