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
    // A sprite's call waits for its texture until it is known to show (see DrawFrame::dropHidden).
    struct PendingSprite {
        const std::string* name = nullptr;  // the draw list's, which outlives the frame's making
        float width = 0, height = 0;        // output pixels, before any fill
        Vec2 from, to;                      // an upright call's source, as shares of the texture
    };

    void addSprite(const DrawItem& item, const Affine& toOutput);
    // Makes the texture of a pending sprite's call; false when it shows nothing.
    bool makeSprite(DrawCall& call);
    void addText(const DrawItem& item, const Affine& toOutput, float canvasScale);
    void addPicture(const DrawItem& item, const Affine& toOutput);
    // `call`: its texture, if any. `quad`: the triangles are the two halves of one rectangle,
    // as FillGeometry makes them.
    void addCall(DrawCall call, const std::vector<FillVertex>& triangles, bool quad, const Affine& toOutput,
                 Color color);
    void clearOutput();
    void drawCalls(std::size_t from, std::size_t to);
    void drawCall(const DrawCall& call);
    // Blits when `to` is `from`'s size as the software renderer places it; false otherwise.
    bool blitStraight(SDL_Surface* surface, const SDL_Rect& from, const SDL_FRect& to);

    SDL_Renderer* renderer_;
    bool software_;  // text is made in its colour, as tinting costs more than a texture per colour
    bool everyCall_ = false;
    FontSet fonts_;
    TextCache texts_;
    SpriteCache sprites_;
    PictureCache pictures_;
    KeptLayer layer_;
    DrawFrame frame_, last_;              // kept between frames: no allocation per draw
    std::vector<SDL_Vertex> vertices_;    // the call being made
    std::vector<PendingSprite> pending_;  // this frame's, by DrawCall::pending
    SDL_Surface* target_ = nullptr;       // this frame's software target
    SDL_Point output_{};                  // this frame's output size
    SDL_Rect clip_{};                     // this frame's canvas in output pixels
};

}  // namespace host::sdl
