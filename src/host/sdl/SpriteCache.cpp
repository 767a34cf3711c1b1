#include "host/sdl/SpriteCache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/NumberText.hpp"
#include "host/sdl/SurfaceTexture.hpp"

namespace host::sdl {

namespace {

// The art's own size as its root element states it in plain pixels, rounded up as a raster of
// it would be; nothing when it states it otherwise (in units, a share, only a viewBox), which
// a raster measures. Reading it is a thousandth of the raster's work.
std::optional<std::pair<int, int>> statedSize(const std::string& svg) {
    const std::size_t begin = svg.find("<svg");
    const std::size_t end = begin == std::string::npos ? begin : svg.find('>', begin);
    if (end == std::string::npos) return std::nullopt;
    const std::string_view tag = std::string_view(svg).substr(begin, end - begin);
    const auto pixels = [tag](std::string_view name) -> std::optional<int> {
        for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;  // stroke-width
            const std::string_view rest = tag.substr(at + name.size());
            double value = 0;
            const std::size_t quote = rest.find('"');
            if (quote == std::string_view::npos || !parseNumber(rest.substr(0, quote), value) || !(value > 0) ||
                !std::isfinite(value))
                return std::nullopt;
            return static_cast<int>(std::ceil(static_cast<float>(value)));
        }
        return std::nullopt;
    };
    const auto width = pixels("width=\""), height = pixels("height=\"");
    if (!width || !height) return std::nullopt;
    return std::make_pair(*width, *height);
}

SDL_Surface* rasterise(const std::string& svg, int width) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = width > 0 ? IMG_LoadSizedSVG_RW(rw, width, 0) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    return surface;
}

constexpr int kPlaceholderSize = 8;

// Magenta and dark squares: plainly not art, and seen on any background.
SDL_Texture* makePlaceholder(SDL_Renderer* renderer) {
    constexpr int kSize = kPlaceholderSize;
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
        if (const auto stated = statedSize(*text)) {
            s = {std::move(*text), static_cast<float>(stated->first), static_cast<float>(stated->second), false};
        } else if (SDL_Surface* natural = rasterise(*text, 0)) {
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
    if (s.drawnFrame == 0) s.firstFrame = frame_;
    if (software_) noteSize(s, width, height);
    s.steadyFrames = same ? s.steadyFrames + 1 : 1;
    s.drawnWidth = width;
    s.drawnHeight = height;
    s.drawnFrame = frame_;
    if (s.steadyFrames < kSteadyFrames) return false;
    s.steadyWidth = width;
    s.steadyHeight = height;
    return true;
}

void SpriteCache::noteSize(Source& s, int width, int height) const {
    std::erase_if(s.sizes, [this](const DrawnSize& d) { return frame_ - d.frame > kKeepFrames; });
    const auto it = std::find_if(s.sizes.begin(), s.sizes.end(),
                                 [&](const DrawnSize& d) { return d.width == width && d.height == height; });
    if (it == s.sizes.end()) {
        s.sizes.push_back({width, height, frame_, false});
        return;
    }
    if (!it->exact && it->frame + 1 < frame_) {
        std::size_t held = 0;
        for (const DrawnSize& d : s.sizes)
            if (d.exact) held += static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.height) * 4;
        it->exact = held + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 <= kReturnBytes;
    }
    it->frame = frame_;
}

bool SpriteCache::returned(const Source& s, int width, int height) {
    return std::any_of(s.sizes.begin(), s.sizes.end(),
                       [&](const DrawnSize& d) { return d.exact && d.width == width && d.height == height; });
}

void SpriteCache::endFrame() {
    // A sprite drawn in this frame holds its rasters for the sizes it came back to: a sway's
    // are idle in most frames, and the idle budget would let them go to be made again.
    for (auto& [name, s] : sources_)
        if (s.drawnFrame == frame_)
            for (const DrawnSize& d : s.sizes)
                if (d.exact) textures_.find({name, d.width, d.height});
    textures_.endFrame();
    ++frame_;
}

CachedTexture SpriteCache::resample(const CachedTexture& ladder, int width, int height, bool toBlit) {
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!pixels) return {};
    // Drawn into by the renderer with its scale mode, then read back.
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    bool done = false;
    if (target && SDL_SetRenderTarget(renderer_, target) == 0) {
        // Every pixel as the ladder has it, alpha too: the draws tint, fade and blend later.
        SDL_SetTextureBlendMode(ladder.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(ladder.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(ladder.texture, 255);
        done = SDL_RenderCopy(renderer_, ladder.texture, nullptr, nullptr) == 0 &&
               SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) == 0;
        SDL_SetRenderTarget(renderer_, before);
    }
    if (target) SDL_DestroyTexture(target);
    if (!done) {
        SDL_FreeSurface(pixels);
        return {};
    }
    CachedTexture made{nullptr, width, height, {}, nullptr, opaqueBox(pixels)};
    if (toBlit) {
        made.surface = readyToBlit(pixels, made.opaqueBox.w == width && made.opaqueBox.h == height);
        return made;
    }
    made.texture = textureOf(renderer_, pixels);
    SDL_FreeSurface(pixels);
    return made;
}

CachedTexture SpriteCache::make(const Source& s, int raster, int exactWidth, int exactHeight, bool toBlit) {
    // An exact size of the art's own proportions is rasterised as it is, as SDL_image scales.
    const bool proportional =
        exactWidth > 0 &&
        static_cast<int>(std::ceil(s.height * (static_cast<float>(exactWidth) / s.width))) == exactHeight;
    SDL_Surface* surface = rasterise(s.svg, proportional ? exactWidth : raster);
    if (!surface) return {};
    if (exactWidth > 0 && (surface->w != exactWidth || surface->h != exactHeight)) {
        // Resampled once to the drawn size: from here on every draw is a plain copy. Each copy
        // goes as soon as the next is made: a big picture is never held three times over.
        SDL_Surface* exact = SDL_CreateRGBSurfaceWithFormat(0, exactWidth, exactHeight, 32, surface->format->format);
        if (exact && SDL_SoftStretchLinear(surface, nullptr, exact, nullptr) == 0) std::swap(surface, exact);
        SDL_FreeSurface(exact);
    }
    CachedTexture made{nullptr, surface->w, surface->h, {}, nullptr, opaqueBox(surface)};
    if (software_ && exactWidth > 0 && toBlit) {
        const SDL_Rect& box = made.opaqueBox;
        made.surface = readyToBlit(surface, box.w == surface->w && box.h == surface->h);
        return made;
    }
    made.texture = textureOf(renderer_, surface);
    SDL_FreeSurface(surface);
    return made;
}

SDL_Point SpriteCache::pixelSize(float width, float height) const {
    const auto pixels = [this](float size) {
        return static_cast<int>(software_ ? std::abs(size) : std::round(std::abs(size)));
    };
    return {pixels(width), pixels(height)};
}

bool SpriteCache::fits(SDL_Point size) {
    return size.x >= 1 && size.y >= 1 && size.x <= kLargestRaster && size.y <= kLargestRaster;
}

void SpriteCache::drawnAt(const std::string& name, float width, float height) {
    Source& s = source(name);
    if (const SDL_Point size = pixelSize(width, height); !s.missing && fits(size)) steady(s, size.x, size.y);
}

SpriteTexture SpriteCache::get(const std::string& name, float width, float height, bool toBlit) {
    Source& s = source(name);
    if (s.missing || s.height <= 0)
        return {placeholder_, 1, true, nullptr, {}, placeholderSerial_, kPlaceholderSize, kPlaceholderSize};
    const float aspect = s.width / s.height;
    // Wide enough that the stretched texture has a pixel for every output pixel both ways.
    const int raster = rasterWidth(std::max(std::abs(width), std::abs(height) * aspect));
    const SDL_Point size = pixelSize(width, height);
    const int w = size.x, h = size.y;
    const bool fits = SpriteCache::fits(size);
    const bool steadySize = fits && steady(s, w, h);
    // Drawn at one size in every frame since its first, or again at the size it last stood
    // still at (as by the next scene), it gets an exact raster at once: no ladder's first.
    // Decided by what was drawn, not by what happens to be kept, so that the picture never
    // depends on the latter.
    const bool sinceFirst =
        s.drawnWidth == w && s.drawnHeight == h && s.steadyFrames == static_cast<int>(frame_ - s.firstFrame + 1);
    const bool rasterised = fits && (steadySize || sinceFirst || (w == s.steadyWidth && h == s.steadyHeight));
    // A size that came back is resampled from the ladder, which its other sizes still draw.
    const bool back = fits && !rasterised && returned(s, w, h);
    const bool exact = rasterised || back;
    const SpriteKey key{name, exact ? w : raster, exact ? h : 0};
    const SpriteKey ladderKey{name, raster, 0};
    const auto exactPixels = [&](bool blit) {
        if (!back) return make(s, raster, w, h, blit);
        CachedTexture* ladder = textures_.find(ladderKey);
        if (!ladder) ladder = &textures_.insert(ladderKey, make(s, raster, 0, 0, false));
        return ladder->texture ? resample(*ladder, w, h, blit) : CachedTexture{};
    };
    CachedTexture* made = textures_.find(key);
    if (!made) {
        // The ladder's texture it replaces goes first: both would be held for a while, and a
        // picture as big as the canvas takes megabytes.
        if (rasterised) textures_.eraseIdle(ladderKey);
        const double pixels = exact ? static_cast<double>(w) * h : static_cast<double>(raster) * raster / aspect;
        if (pixels * 4 >= kBigBytes) textures_.trim();
        made = &textures_.insert(key, exact ? exactPixels(toBlit) : make(s, raster, 0, 0, toBlit));
    } else if (exact && software_ && toBlit && !made->surface) {
        // Made for the renderer, now blitted: the texture stays for this frame's earlier draws
        // and goes once no draw needs it.
        made->surface = exactPixels(true).surface;
    }
    return {made->texture, aspect,      false,        made->surface, made->opaqueBox,
            made->serial,  made->width, made->height, made};
}

}  // namespace host::sdl
