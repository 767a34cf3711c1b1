/*
 * For each frame, plan compares counts of shared calls and picks the step. Make needs beginMaking,
 * the drawing of the first calls, then endMaking; LayDown needs only layDown. The count of kept
 * calls is set in endMaking alone, so a beginMaking that returns false never makes a picture count
 * as kept.
 */
#include "host/sdl/KeptLayer.hpp"

#include <algorithm>
#include <cstring>

namespace host::sdl {

namespace {

// Row by row: the two surfaces have one size and one layout.
void copyPixels(SDL_Surface* from, SDL_Surface* to) {
    if (SDL_LockSurface(from) != 0) return;
    if (SDL_LockSurface(to) == 0) {
        const auto row = static_cast<std::size_t>(from->w) * from->format->BytesPerPixel;
        // Each surface steps by its own pitch, as rows may be padded; only the pixels themselves
        // are copied.
        for (int y = 0; y < from->h; ++y)
            std::memcpy(static_cast<Uint8*>(to->pixels) + y * to->pitch,
                        static_cast<const Uint8*>(from->pixels) + y * from->pitch, row);
        SDL_UnlockSurface(to);
    }
    SDL_UnlockSurface(from);
}

bool canDrawIntoTextures(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

}  // namespace

KeptLayer::KeptLayer(SDL_Renderer* renderer) : renderer_(renderer), targets_(canDrawIntoTextures(renderer)) {}

// The texture belongs to the renderer, so this object has to go before the renderer does.
KeptLayer::~KeptLayer() {
    if (copy_) SDL_FreeSurface(copy_);
    if (texture_) SDL_DestroyTexture(texture_);
}

KeptLayer::Plan KeptLayer::plan(std::size_t shared, SDL_Surface* target, SDL_Point size) {
    // Counts from another output say nothing about this one. With both set to 0, the earliest Make
    // is two frames later.
    if (target != target_ || size.x != size_.x || size.y != size_.y) {
        target_ = target;
        size_ = size;
        forget();
        shared = 0;
    }
    // The first calls of the last three frames alike.
    const std::size_t steady = std::min(shared, lastShared_);
    lastShared_ = shared;
    // With 8 calls kept and only 3 shared, the picture is dropped and one of 3 is made. If the
    // next frame shares 3 again, it is laid down.
    if (shared < kept_) kept_ = 0;
    if (steady > kept_) return {Step::Make, steady};
    if (kept_ > 0) return {Step::LayDown, kept_};
    return {};
}

bool KeptLayer::beginMaking() {
    if (target_) {
        // copyPixels needs equal size and format, so a copy that differs is replaced.
        if (copy_ &&
            (copy_->w != target_->w || copy_->h != target_->h || copy_->format->format != target_->format->format)) {
            SDL_FreeSurface(copy_);
            copy_ = nullptr;
        }
        if (!copy_)
            copy_ = SDL_CreateRGBSurfaceWithFormat(0, target_->w, target_->h, target_->format->BitsPerPixel,
                                                   target_->format->format);
        return copy_ != nullptr;
    }
    if (!targets_) return false;
    int w = 0, h = 0;
    if (texture_ && (SDL_QueryTexture(texture_, nullptr, nullptr, &w, &h) != 0 || w != size_.x || h != size_.y)) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size_.x, size_.y);
        if (!texture_) return false;
        // Opaque all over and laid down pixel for pixel: copied, never blended nor filtered.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
    }
    return SDL_SetRenderTarget(renderer_, texture_) == 0;
}

void KeptLayer::endMaking(std::size_t count) {
    kept_ = count;
    if (target_) {
        // Calls still queued in SDL would be missing from the copy.
        SDL_RenderFlush(renderer_);
        copyPixels(target_, copy_);
        return;
    }
    // The output must be the target again before the texture is drawn onto it.
    SDL_SetRenderTarget(renderer_, nullptr);
    layDown();
}

void KeptLayer::layDown() {
    if (target_) {
        SDL_RenderFlush(renderer_);  // nothing queued may land after the copy
        copyPixels(copy_, target_);
        return;
    }
    // A clip left by earlier calls would cut the picture.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void KeptLayer::forget() {
    kept_ = 0;
    lastShared_ = 0;
}

}  // namespace host::sdl
