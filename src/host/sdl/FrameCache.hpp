#pragma once
// Textures kept by key while they are drawn. An entry not used for `keepFrames` frames is
// destroyed at the end of a frame, so an animation that passes through many sizes does not
// pile up textures, while what stays on screen is made once. Of the entries not drawn in a
// frame, only the most recently drawn are kept, up to `idleBytes` of pixels: a screen no longer
// shown lets its pictures go at once, to be made again if it comes back.
//
// An entry with its pixels as a surface to blit holds no texture until a draw needs one (a
// tint, a fade, a turn), and that texture goes again once no draw has needed it for a while:
// the pixels are held once, not twice.

#include <SDL_render.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/sdl/SurfaceTexture.hpp"

namespace host::sdl {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::weak_ptr<const void> owner;  // for textures of something that may go away (a picture)
    // The pixels for blitting straight onto a software renderer's surface (see readyToBlit);
    // with them, the texture is made only for the draws that need it (see textureToDraw).
    SDL_Surface* surface = nullptr;
    SDL_Rect opaqueBox{};  // pixels all fully opaque (see opaqueBox)
    // Set as the cache takes it, never the same twice in a run: it tells a new texture from
    // one let go whose address the new one reuses.
    std::uint64_t serial = 0;
    bool textureDrawn = false;      // in this frame, by a draw through the renderer
    std::uint64_t textureUsed = 0;  // the frame it was last

    // The pixels held, counted as the texture and the surface hold them unpacked.
    std::size_t bytes() const {
        const auto one = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        return (texture ? one : 0) + (surface ? one : 0);
    }
};

inline std::uint64_t nextTextureSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

inline void destroy(const CachedTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.surface) SDL_FreeSurface(t.surface);
}

// The texture for a draw through the renderer, made from the entry's surface when it has none.
inline SDL_Texture* textureToDraw(SDL_Renderer* renderer, CachedTexture& t) {
    if (!t.texture && t.surface) t.texture = textureOf(renderer, t.surface);
    t.textureDrawn = true;
    return t.texture;
}

template <class Key, class Hash = std::hash<Key>>
class FrameCache {
public:
    // Frames without a draw through the renderer before the texture beside a surface goes.
    static constexpr std::uint64_t kTextureFrames = 30;

    FrameCache(std::uint64_t keepFrames, std::size_t idleBytes) : keepFrames_(keepFrames), idleBytes_(idleBytes) {}
    ~FrameCache() { clear(); }
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;

    // Marks the entry used in this frame; null when there is none.
    CachedTexture* find(const Key& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUsed = frame_;
        return &it->second.texture;
    }
    // Takes ownership of the texture, replacing (and destroying) any texture under the key.
    CachedTexture& insert(const Key& key, CachedTexture texture) {
        auto [it, added] = entries_.try_emplace(key);
        if (!added) destroy(it->second.texture);
        texture.serial = nextTextureSerial();
        texture.textureUsed = frame_;
        it->second = {std::move(texture), frame_};
        return it->second.texture;
    }
    // Unless it was drawn in this frame: a call made earlier in the frame may still draw it.
    void eraseIdle(const Key& key) {
        if (auto it = entries_.find(key); it != entries_.end() && it->second.lastUsed != frame_) {
            destroy(it->second.texture);
            entries_.erase(it);
        }
    }
    void endFrame() {
        for (auto& [key, entry] : entries_) {
            CachedTexture& t = entry.texture;
            if (t.textureDrawn) t.textureUsed = frame_;
            t.textureDrawn = false;
            if (t.texture && t.surface && frame_ - t.textureUsed >= kTextureFrames) {
                SDL_DestroyTexture(t.texture);
                t.texture = nullptr;
            }
        }
        trim();
        ++frame_;
    }
    // Lets go of the entries not drawn in this frame so far beyond the idle budget, the most
    // recently drawn kept, and of any not drawn for `keepFrames`. Mid-frame, before a big
    // texture is made, the last screen's go first rather than after.
    void trim() {
        idle_.clear();
        std::size_t idleBytes = 0;
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->second.lastUsed == frame_) continue;
            idle_.push_back(it);
            idleBytes += it->second.texture.bytes();
        }
        if (idleBytes > idleBytes_)
            std::sort(idle_.begin(), idle_.end(),
                      [](const auto& a, const auto& b) { return a->second.lastUsed > b->second.lastUsed; });
        std::size_t kept = 0;
        for (const auto& it : idle_) {
            kept += it->second.texture.bytes();
            if (kept <= idleBytes_ && frame_ - it->second.lastUsed < keepFrames_) continue;
            destroy(it->second.texture);
            entries_.erase(it);
        }
    }
    void clear() {
        for (auto& [key, entry] : entries_) destroy(entry.texture);
        entries_.clear();
    }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        CachedTexture texture;
        std::uint64_t lastUsed = 0;
    };
    using Entries = std::unordered_map<Key, Entry, Hash>;
    Entries entries_;
    std::vector<typename Entries::iterator> idle_;  // kept between frames: no allocation per frame
    std::uint64_t keepFrames_;
    std::size_t idleBytes_;
    std::uint64_t frame_ = 0;
};

}  // namespace host::sdl
