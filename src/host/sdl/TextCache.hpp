#pragma once
// Text made into textures, kept by content and style: a label that does not change costs one
// texture for as long as it is shown, whatever the frame rate. Plain text is made white and
// tinted when drawn, so a colour change or a fade makes nothing new; rich text is made in its
// colours (the text's own colour for the stretches without a mark) and only faded when drawn.
// Plain text can be made in its colour too (`inColour`): SDL's software renderer tints a texture
// many times slower than it copies one, while a label seldom changes colour. The texture holds
// the text fitted to its box, from the top of its ink to the foot, so that it centres by its
// letters.

#include <SDL_render.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/DrawList.hpp"
#include "host/sdl/FontSet.hpp"
#include "host/sdl/FrameCache.hpp"

namespace host::sdl {

struct TextKey {
    std::string text;
    int pixelSize = 24;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    // The box the text is fitted to (TextFit), in pixels; 0 for no bound that way.
    int boxWidth = 0;
    int boxHeight = 0;
    bool wrap = false;  // at the box's width from the asked size on
    bool rich = false;
    bool inColour = false;  // plain text made in `base` rather than in white
    // Only for rich text or text made in colour; its alpha is not part of the key.
    Color base = Color::white();
    bool operator==(const TextKey& o) const;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& key) const;
};

class TextCache {
public:
    static constexpr std::uint64_t kKeepFrames = 120;
    static constexpr std::size_t kIdleBytes = 2u << 20;  // of texts not drawn in a frame (see FrameCache)

    TextCache(SDL_Renderer* renderer, FontSet& fonts);

    // The text's pixels: with the software renderer a surface to blit (see FrameCache), else a
    // texture; neither for text that shows nothing.
    CachedTexture& get(const TextKey& key);
    void endFrame() { cache_.endFrame(); }
    std::size_t size() const { return cache_.size(); }
    // Textures made so far.
    std::size_t made() const { return made_; }

private:
    CachedTexture make(const TextKey& key);

    SDL_Renderer* renderer_;
    bool software_;  // keeps RLE-coded surfaces
    FontSet& fonts_;
    FrameCache<TextKey, TextKeyHash> cache_{kKeepFrames, kIdleBytes};
    std::size_t made_ = 0;
};

}  // namespace host::sdl
