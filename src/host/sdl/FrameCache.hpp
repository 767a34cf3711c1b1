#pragma once
// Textures kept by key while they are drawn. An entry not used for `keepFrames` frames is
// destroyed at the end of a frame, so an animation that passes through many sizes does not
// pile up textures, while what stays on screen is made once.

#include <SDL_render.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace host::sdl {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::weak_ptr<const void> owner;  // for textures of something that may go away (a picture)
    // The same pixels, RLE-coded, for blitting straight onto a software renderer's surface.
    SDL_Surface* surface = nullptr;
    SDL_Rect opaqueBox{};  // pixels all fully opaque (see opaqueBox)
    // Set as the cache takes it, never the same twice in a run: it tells a new texture from
    // one let go whose address the new one reuses.
    std::uint64_t serial = 0;
};

inline std::uint64_t nextTextureSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

inline void destroy(const CachedTexture& t) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.surface) SDL_FreeSurface(t.surface);
}

template <class Key, class Hash = std::hash<Key>>
class FrameCache {
public:
    explicit FrameCache(std::uint64_t keepFrames) : keepFrames_(keepFrames) {}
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
        it->second = {std::move(texture), frame_};
        return it->second.texture;
    }
    void erase(const Key& key) {
        if (auto it = entries_.find(key); it != entries_.end()) {
            destroy(it->second.texture);
            entries_.erase(it);
        }
    }
    void endFrame() {
        ++frame_;
        std::erase_if(entries_, [this](auto& entry) {
            if (frame_ - entry.second.lastUsed <= keepFrames_) return false;
            destroy(entry.second.texture);
            return true;
        });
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
    std::unordered_map<Key, Entry, Hash> entries_;
    std::uint64_t keepFrames_;
    std::uint64_t frame_ = 0;
};

}  // namespace host::sdl
