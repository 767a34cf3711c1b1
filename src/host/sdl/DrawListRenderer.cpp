/*
 * Works in two passes: each item of the list first becomes a draw call, and only then are calls
 * drawn, so hidden ones can be dropped and an unchanged beginning reused. render() sends items
 * through the add functions, which settle geometry and pixels and meet in addCall(); sprites leave
 * a numbered request that attachSprite() answers later. drawCalls() then issues what the kept
 * layer did not supply, as fills, texture copies, triangles or direct blits. The frame's target,
 * canvas and output size are set at the start of render(), and the other steps rely on them.
 */
#include "host/sdl/DrawListRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "host/sdl/ColorBytes.hpp"
#include "host/sdl/SurfaceTexture.hpp"

namespace host::sdl {

namespace {

void setDrawColor(SDL_Renderer* renderer, Color c) {
    const SDL_Color b = toSdlColor(c);
    SDL_SetRenderDrawColor(renderer, b.r, b.g, b.b, b.a);
}

// Text is made at the canvas's scale times the element's, the latter rounded to eighths of an
// octave, so a label pops in through a few sizes rather than one per frame.
float textScale(float canvasScale, float elementScale) {
    if (std::abs(elementScale - 1) < 1e-3f) return canvasScale;
    // An element scale of 0.8 is -2.58 eighths of an octave, rounds to -3 and gives 0.771. The
    // logarithm needs a positive scale, which textKey() checks before it calls this.
    return canvasScale * std::exp2(std::round(std::log2(elementScale) * 8) / 8);
}

// Whether the item shows a rectangle (a part of one, for straight fills), not a radial wedge.
bool isQuad(const DrawItem& item) { return item.fillMethod != FillMethod::Radial360 || item.fillAmount >= 1; }

// Truncated, as the software renderer places a copy.
SDL_Rect placed(const SDL_FRect& to) {
    return {static_cast<int>(to.x), static_cast<int>(to.y), static_cast<int>(to.w), static_cast<int>(to.h)};
}

}  // namespace

// texts_ is built from fonts_, so fonts_ must stay declared before it in the class: members are
// initialised in declaration order, not in the order written here.
DrawListRenderer::DrawListRenderer(SDL_Renderer* renderer, std::filesystem::path artFolder, Log& log)
    : renderer_(renderer),
      software_(isSoftware(renderer)),
      texts_(renderer, fonts_),
      sprites_(renderer, std::move(artFolder), log),
      pictures_(renderer, log),
      layer_(renderer) {
    if (software_) return;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    constexpr Uint32 kWhite = 0xFFFFFFFFu;
    // A texel that could not be written has no defined colour, so it is let go; with white_ null,
    // fill() and drawCall() use the renderer's own drawing instead.
    if (white_ && SDL_UpdateTexture(white_, nullptr, &kWhite, sizeof kWhite) != 0) {
        SDL_DestroyTexture(white_);
        white_ = nullptr;
    }
}

// The renderer must outlive this object, since SDL_DestroyRenderer frees the textures made with
// it.
DrawListRenderer::~DrawListRenderer() {
    if (white_) SDL_DestroyTexture(white_);
}

void DrawListRenderer::render(const DrawList& list, const Letterbox& letterbox, SDL_Surface* softwareTarget) {
    target_ = softwareTarget;
    const Rect v = letterbox.viewport();
    clip_ = {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)), static_cast<int>(std::lround(v.w)),
             static_cast<int>(std::lround(v.h))};
    SDL_GetRendererOutputSize(renderer_, &output_.x, &output_.y);
    // The previous calls move to last_ for comparison, and frame_ takes over the older frame's
    // storage.
    std::swap(frame_, last_);
    frame_.clear();
    const bool canvas = clip_.w > 0 && clip_.h > 0;
    if (canvas) {
        const Affine toOutput = letterbox.transform();
        for (const DrawItem& item : list.items()) {
            // Skipped before any cache is asked, so an invisible item makes no texture.
            if (item.color.a <= 0) continue;
            const Affine transform = toOutput * item.transform;
            switch (item.kind) {
                case DrawItem::Kind::Sprite: addSprite(item, transform); break;
                case DrawItem::Kind::Rectangle:
                    addCall({},
                            FillGeometry::build(item.rect, item.fillMethod, item.fillAmount, item.fillOrigin,
                                                item.fillClockwise),
                            isQuad(item), transform, item.color);
                    break;
                case DrawItem::Kind::Text: addText(item, transform, letterbox.scale()); break;
                case DrawItem::Kind::Picture: addPicture(item, transform); break;
            }
        }
        // A sprite's pixels are made or kept only for the calls that show.
        const auto shows = [this](DrawCall& call) { return call.request == 0 || attachSprite(call); };
        if (everyCall_)
            frame_.keepIf(shows);
        else
            frame_.dropHidden(clip_, shows);
        // The asks point at names inside the list, so they must not outlast this call. Numbering
        // starts again at 1 in the next frame.
        asks_.clear();
    }
    KeptLayer::Plan plan;
    if (everyCall_)
        layer_.forget();
    else
        plan = layer_.plan(frame_.sharedPrefix(last_), target_, output_);
    // The first call still to be drawn: if a kept picture holds 40 of 50 calls, drawing resumes at
    // index 40.
    std::size_t from = 0;
    if (plan.step == KeptLayer::Step::LayDown) {
        layer_.layDown();
        from = plan.count;
    } else if (plan.step == KeptLayer::Step::Make && layer_.beginMaking()) {
        clearOutput();
        drawCalls(0, plan.count);
        layer_.endMaking(plan.count);
        from = plan.count;
    } else {
        // Also reached when the layer cannot begin making its picture; `from` is still 0, so the
        // whole frame is drawn directly.
        clearOutput();
    }
    if (canvas) {
        SDL_RenderSetClipRect(renderer_, &clip_);
        drawCalls(from, frame_.calls().size());
    }
    // The caches may destroy textures here, so this has to follow the last draw that uses them.
    texts_.endFrame();
    sprites_.endFrame();
    pictures_.endFrame();
    target_ = nullptr;
}

void DrawListRenderer::clearOutput() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Every pixel is written once: bars only where the canvas leaves room.
    const bool bars = clip_.x > 0 || clip_.y > 0 || clip_.w < output_.x || clip_.h < output_.y;
    // A canvas that covers the output is painted by the clear alone. A 1920x1080 canvas at y 60 in
    // a 1920x1200 output leaves bars, so the clear takes the bar colour and the canvas is filled
    // over it.
    setDrawColor(renderer_, bars ? kBars : kCanvas);
    SDL_RenderClear(renderer_);
    if (bars && clip_.w > 0 && clip_.h > 0) {
        // Opaque, so laid down as it is: blending it would cost a read of every pixel.
        const SDL_FRect canvas{static_cast<float>(clip_.x), static_cast<float>(clip_.y), static_cast<float>(clip_.w),
                               static_cast<float>(clip_.h)};
        fill(canvas, toSdlColor(kCanvas), SDL_BLENDMODE_NONE);
    }
}

// Leaves only a request for the sprite's pixels, because whether the call shows is known once the
// later calls exist.
void DrawListRenderer::addSprite(const DrawItem& item, const Affine& toOutput) {
    const Vec2 scale = toOutput.scale();
    Rect rect = item.rect;
    // Without a positive aspect the sprite fills its whole rectangle.
    if (item.preserveAspect)
        if (const float aspect = sprites_.aspect(item.sprite.name); aspect > 0) rect = FillGeometry::fit(rect, aspect);
    const SDL_Color c = toSdlColor(item.color);
    // The conditions a direct blit needs, as far as they are known now: no tint, fade, mirror or
    // turn, and a rectangular shape. blitsStraight() decides finally, once the size of the pixels
    // is known.
    const bool plain = target_ && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255 && toOutput.a > 0 &&
                       toOutput.d > 0 && std::abs(toOutput.b) < 1e-6f && std::abs(toOutput.c) < 1e-6f && isQuad(item);
    asks_.push_back({&item.sprite.name, rect.w * scale.x, rect.h * scale.y, plain});
    sprites_.drawnAt(item.sprite.name, rect.w * scale.x, rect.h * scale.y);
    DrawCall call;
    // One more than the index, so that 0 can mean no request: the third ask gets 3 and is found at
    // asks_[2].
    call.request = asks_.size();
    addCall(call, FillGeometry::build(rect, item.fillMethod, item.fillAmount, item.fillOrigin, item.fillClockwise),
            isQuad(item), toOutput, item.color);
}

bool DrawListRenderer::attachSprite(DrawCall& call) {
    const SpriteAsk& ask = asks_[call.request - 1];
    call.request = 0;
    const SpriteTexture sprite = sprites_.get(*ask.name, ask.width, ask.height, ask.plain);
    return attach(call, {sprite.texture,
                         sprite.surface,
                         sprite.serial,
                         sprite.opaqueBox,
                         {sprite.width, sprite.height},
                         sprite.cached});
}

std::optional<TextKey> DrawListRenderer::textKey(const DrawItem& item, float canvasScale) const {
    const float elementScale = item.transform.scale().y;
    // Besides hiding text too small to see, this keeps zero out of the logarithm in textScale().
    if (elementScale < 1e-3f || canvasScale <= 0) return std::nullopt;
    const float s = textScale(canvasScale, elementScale);
    // In output pixels, at least one: a font size of 24 at scale 1.5 becomes 36.
    const auto pixels = [s](float units) { return std::max(1, static_cast<int>(std::lround(units * s))); };
    TextKey key;
    key.text = item.text;
    key.pixelSize = std::clamp(pixels(item.fontSize), 1, 512);
    key.bold = item.bold;
    key.align = item.align;
    key.boxWidth = pixels(item.rect.w);
    key.boxHeight = pixels(item.rect.h);
    key.wrap = item.wrap;
    key.rich = item.richText;
    // Colour is put into the pixels here, so addText() must not tint them again.
    key.inColour = !item.richText && software_;
    key.base = item.color;
    return key;
}

void DrawListRenderer::addText(const DrawItem& item, const Affine& toOutput, float canvasScale) {
    const std::optional<TextKey> asked = textKey(item, canvasScale);
    if (!asked) return;
    const TextKey& key = *asked;
    // Must be the scale textKey() used, or the division below would not undo it and the text would
    // come out at the wrong size.
    const float s = textScale(canvasScale, item.transform.scale().y);
    CachedTexture& made = texts_.get(key);
    if (!made.texture && !made.surface) return;
    // Back to the element's units; the text sits in the rectangle by its alignment, its ink
    // centred from top to bottom.
    const float w = static_cast<float>(made.width) / s, h = static_cast<float>(made.height) / s;
    const Rect& r = item.rect;
    // In a box at x 10, 300 wide, text of width 200 starts at 10, 110 or 60 for left, right and
    // centre. Centred text wider than the box overhangs both sides equally.
    const float x = item.align == TextAlign::Left    ? r.x
                    : item.align == TextAlign::Right ? r.x + r.w - w
                                                     : r.x + (r.w - w) / 2;
    // White leaves colours already in the pixels as they are, while the alpha still fades the
    // whole text.
    const Color tint = key.rich || key.inColour ? Color{1, 1, 1, item.color.a} : item.color;
    addCall({}, FillGeometry::build({x, r.y + (r.h - h) / 2, w, h}, FillMethod::None, 1, 0, true), true, toOutput, tint,
            pixelsOf(made));
}

void DrawListRenderer::addPicture(const DrawItem& item, const Affine& toOutput) {
    CachedTexture& made = pictures_.get(item.picture);
    if (!made.texture) return;
    addCall({}, FillGeometry::build(item.rect, FillMethod::None, 1, 0, true), true, toOutput, item.color,
            pixelsOf(made));
}

void DrawListRenderer::addCall(DrawCall call, const std::vector<FillVertex>& triangles, bool quad,
                               const Affine& toOutput, Color color, const std::optional<Pixels>& pixels) {
    // An empty fill adds no call, so a sprite's request is then never answered and its pixels are
    // not fetched.
    if (triangles.empty()) return;
    call.color = toSdlColor(color);
    // An upright quad is a plain (scaled, maybe mirrored) copy, which every renderer does far
    // faster than triangles; turned or radial shapes go as triangles.
    if (quad && triangles.size() == 6 && std::abs(toOutput.b) < 1e-6f && std::abs(toOutput.c) < 1e-6f) {
        // Corners 0 and 2 are opposite because of the order in which FillGeometry writes a quad's
        // vertices; changing that order would break this.
        const FillVertex& from = triangles[0];  // the quad's first corner, then the opposite one
        const FillVertex& to = triangles[2];
        const Vec2 a = toOutput.apply(from.position), b = toOutput.apply(to.position);
        // A mirroring transform swaps the corners: x values of 300 and 100 give a target at 100,
        // 200 wide, and the flip below records the mirror.
        call.target = {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
        // Holds two corners, not a corner and a size: w and h are the far edge's coordinates, and
        // attach() reads them so.
        call.uv = {from.uv.x, from.uv.y, to.uv.x, to.uv.y};
        call.flip = (b.x < a.x ? SDL_FLIP_HORIZONTAL : 0) | (b.y < a.y ? SDL_FLIP_VERTICAL : 0);
        if (pixels && !attach(call, *pixels)) return;
        frame_.add(call);
        return;
    }
    // Tells attach() to skip the source rectangle and drawCall() to draw triangles.
    call.upright = false;
    if (pixels && !attach(call, *pixels)) return;
    vertices_.clear();
    for (const FillVertex& v : triangles) {
        const Vec2 p = toOutput.apply(v.position);
        vertices_.push_back({{p.x, p.y}, call.color, {v.uv.x, v.uv.y}});
    }
    frame_.add(call, vertices_.data(), vertices_.size());
}

DrawListRenderer::Pixels DrawListRenderer::pixelsOf(CachedTexture& made) {
    return {made.texture, made.surface, made.serial, made.opaqueBox, {made.width, made.height}, &made};
}

// Chooses between surface and texture, and leaves the call with just one of them. An upright call
// needs its target and uv set beforehand, since the source rectangle and the blit test depend on
// them.
bool DrawListRenderer::attach(DrawCall& call, const Pixels& pixels) {
    call.texture = pixels.texture;
    call.surface = pixels.surface;
    call.serial = pixels.serial;
    call.opaqueBox = pixels.opaqueBox;
    if (call.upright) {
        const auto px = [](float uv, int size) { return static_cast<int>(std::lround(uv * static_cast<float>(size))); };
        const SDL_Point size = pixels.size;
        const SDL_FRect& uv = call.uv;
        // Edges are rounded, not widths, so neighbouring parts meet: the halves of a 101-pixel
        // image are 0 to 51 and 51 to 101.
        call.source = {px(uv.x, size.x), px(uv.y, size.y), px(uv.w, size.x) - px(uv.x, size.x),
                       px(uv.h, size.y) - px(uv.y, size.y)};
        // A fill that shows less than half a pixel of the image rounds to nothing and the call is
        // dropped.
        if (call.source.w <= 0 || call.source.h <= 0) return false;
        if (blitsStraight(call)) {
            call.texture = nullptr;  // the surface is the call's: a texture made or let go changes nothing
            return true;
        }
    }
    // Drawn through the renderer, from a texture (made now, if its entry has only a surface).
    call.surface = nullptr;
    // This also marks the texture as drawn in this frame, which keeps endFrame() from letting it
    // go while calls still need it.
    if (pixels.cached) call.texture = textureToDraw(renderer_, *pixels.cached);
    return call.texture != nullptr;
}

void DrawListRenderer::drawCalls(std::size_t from, std::size_t to) {
    const std::vector<DrawCall>& calls = frame_.calls();
    for (std::size_t i = from; i < to && i < calls.size(); ++i) drawCall(calls[i]);
}

void DrawListRenderer::drawCall(const DrawCall& call) {
    // Blending an opaque call would read every pixel under it for nothing.
    const SDL_BlendMode blend = everyCall_ || !call.solid() ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    const SDL_Color& c = call.color;
    if (!call.upright) {
        // Untextured triangles use the white texel, which looks the same at any texture
        // coordinate.
        SDL_Texture* texture = call.texture ? call.texture : white_;
        if (texture)
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        else
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // The tint comes from the vertices, as SDL_RenderGeometry ignores a texture's colour and
        // alpha modulation. Without indices, each three vertices in turn make a triangle.
        SDL_RenderGeometry(renderer_, texture, frame_.vertices(call), static_cast<int>(call.count), nullptr, 0);
        return;
    }
    if (call.surface) {
        blitStraight(call);
        return;
    }
    if (!call.texture) {
        fill(call.target, c, blend);
        return;
    }
    SDL_SetTextureBlendMode(call.texture, blend);
    // Modulation stays with the texture, and calls may share one, so it is set for every copy;
    // otherwise a white sprite could keep the red of the draw before it.
    SDL_SetTextureColorMod(call.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(call.texture, c.a);
    SDL_RenderCopyExF(renderer_, call.texture, &call.source, &call.target, 0, nullptr,
                      static_cast<SDL_RendererFlip>(call.flip));
}

void DrawListRenderer::fill(const SDL_FRect& at, SDL_Color color, SDL_BlendMode blend) {
    if (!white_) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer_, &at);
        return;
    }
    SDL_SetTextureBlendMode(white_, blend);
    SDL_SetTextureColorMod(white_, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(white_, color.a);
    SDL_RenderCopyF(renderer_, white_, nullptr, &at);
}

bool DrawListRenderer::blitsStraight(const DrawCall& call) const {
    // Blits copy plainly: a tint, a fade or a mirror goes through the renderer.
    const SDL_Color& c = call.color;
    const bool plain = call.flip == 0 && c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // Sizes are compared after truncation: a target 64.9 wide counts as 64 and matches a 64-pixel
    // source.
    const SDL_Rect at = placed(call.target);
    return target_ && call.surface && plain && at.w == call.source.w && at.h == call.source.h;
}

void DrawListRenderer::blitStraight(const DrawCall& call) {
    SDL_RenderFlush(renderer_);  // what is queued lies under this sprite
    SDL_Rect theirs{};
    // The renderer's clip does not bind a direct blit, so the canvas is set on the surface itself,
    // and the surface's former clip is put back afterwards.
    SDL_GetClipRect(target_, &theirs);
    SDL_SetClipRect(target_, &clip_);
    // Copies, because SDL_BlitSurface writes the clipped rectangle back into the destination it is
    // given.
    SDL_Rect source = call.source, at = placed(call.target);
    SDL_BlitSurface(call.surface, &source, target_, &at);
    SDL_SetClipRect(target_, &theirs);
}

}  // namespace host::sdl
