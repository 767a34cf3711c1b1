#pragma once
// Draws the host's draw list with an SDL renderer: sprites from the SVG art with their tint,
// rotation and fill, plain rectangles, text and downloaded pictures, all placed through the
// letterbox. The canvas is clipped, so nothing reaches the bars beside it. Given the surface
// a software renderer draws on, plain copies of sprites are blitted straight onto it from
// their RLE-coded pixels, in their turn among the renderer's drawings.
//
// What does not change need not be drawn again: the first calls a frame shares with the last
// ones are laid down from a kept picture (see KeptLayer), a call hidden under a later opaque
// one is left out, and an opaque call is copied rather than blended.

#include <SDL_render.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/DrawList.hpp"
#include "host/sdl/DrawFrame.hpp"
#include "host/sdl/FillGeometry.hpp"
#include "host/sdl/FontSet.hpp"
#include "host/sdl/KeptLayer.hpp"
#include "host/sdl/Letterbox.hpp"
#include "host/sdl/PictureCache.hpp"
#include "host/sdl/SpriteCache.hpp"
#include "host/sdl/TextCache.hpp"

namespace host {
class Log;
}

namespace host::sdl {

class DrawListRenderer {
public:
    static constexpr Color kBars = Color::black();
    static constexpr Color kCanvas = Color::hex(0x3D2C4E);

    DrawListRenderer(SDL_Renderer* renderer, std::filesystem::path artFolder, Log& log);
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    // Draws the list over the whole output, bars and canvas; the caller presents.
    // `softwareTarget`: the surface the renderer draws on, when it is SDL's software renderer
    // (null otherwise).
    void render(const DrawList& list, const Letterbox& letterbox, SDL_Surface* softwareTarget = nullptr);
    // On, every call of every frame is drawn in full, in order, blended: the picture as the
    // list means it, which the shortcuts must give.
    void drawEveryCall(bool on) { everyCall_ = on; }

    // The text item as the text cache makes it at that canvas scale; none when it shows nothing.
    std::optional<TextKey> textKey(const DrawItem& item, float canvasScale) const;
    TextCache& texts() { return texts_; }
    FontSet& fonts() { return fonts_; }
    SpriteCache& sprites() { return sprites_; }

private:
    void addSprite(const DrawItem& item, const Affine& toOutput);
    void addText(const DrawItem& item, const Affine& toOutput, float canvasScale);
    void addPicture(const DrawItem& item, const Affine& toOutput);
    // A textured call's pixels, from a cache's entry (which makes the texture when the call
    // needs one) or from none (the placeholder).
    struct Pixels {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        std::uint64_t serial = 0;
        SDL_Rect opaqueBox{};
        SDL_Point size{};
        CachedTexture* cached = nullptr;
    };
    // A sprite's size and use, kept until its call is known to show.
    struct SpriteAsk {
        const std::string* name = nullptr;
        float width = 0, height = 0;
        bool plain = false;
    };
    // `quad`: the triangles are the two halves of one rectangle, as FillGeometry makes them.
    // `pixels`: what it is textured with, unless it waits for a sprite (see DrawCall::request).
    void addCall(DrawCall call, const std::vector<FillVertex>& triangles, bool quad, const Affine& toOutput,
                 Color color, const std::optional<Pixels>& pixels = std::nullopt);
    static Pixels pixelsOf(CachedTexture& made);
    // The call's pixels: false when there are none to draw.
    bool attach(DrawCall& call, const Pixels& pixels);
    bool attachSprite(DrawCall& call);
    void clearOutput();
    // A plain rectangle of `color` in output pixels.
    void fill(const SDL_FRect& at, SDL_Color color, SDL_BlendMode blend);
    void drawCalls(std::size_t from, std::size_t to);
    void drawCall(const DrawCall& call);
    // Whether the call can be a blit of its surface: a plain copy, `source` onto a `target` of
    // its size as the software renderer places it, on this frame's software target.
    bool blitsStraight(const DrawCall& call) const;
    void blitStraight(const DrawCall& call);

    SDL_Renderer* renderer_;
    bool software_;  // text is made in its colour, as tinting costs more than a texture per colour
    // A white texel that a GPU renderer stretches and tints for plain rectangles and shapes:
    // every call then goes through its one texture program, so the first frame waits for one
    // program's link, not two. Null with SDL's software renderer, which fills faster.
    SDL_Texture* white_ = nullptr;
    bool everyCall_ = false;
    FontSet fonts_;
    TextCache texts_;
    SpriteCache sprites_;
    PictureCache pictures_;
    KeptLayer layer_;
    DrawFrame frame_, last_;            // kept between frames: no allocation per draw
    std::vector<SDL_Vertex> vertices_;  // the call being made
    std::vector<SpriteAsk> asks_;       // this frame's, by DrawCall::request
    SDL_Surface* target_ = nullptr;     // this frame's software target
    SDL_Point output_{};                // this frame's output size
    SDL_Rect clip_{};                   // this frame's canvas in output pixels
};

}  // namespace host::sdl
