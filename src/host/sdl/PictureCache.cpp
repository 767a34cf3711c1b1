/*
 * Looks a picture up by address and, when there is no valid entry, decodes its bytes to a surface,
 * makes the texture from that and stores it.
 */
#include "host/sdl/PictureCache.hpp"

#include <SDL_image.h>

#include "host/Log.hpp"
#include "host/sdl/SurfaceTexture.hpp"

namespace host::sdl {

CachedTexture& PictureCache::get(const std::shared_ptr<const Picture>& picture) {
    static CachedTexture none;
    if (!picture) return none;
    // If a new picture sits at an old one's address, the weak owner no longer matches and it is
    // decoded afresh.
    if (CachedTexture* found = textures_.find(picture.get()); found && found->owner.lock() == picture) return *found;
    CachedTexture made;
    made.owner = picture;
    const auto& bytes = picture->bytes;
    SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, even on failure.
    if (SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr) {
        made.texture = textureOf(renderer_, surface);
        made.width = surface->w;
        made.height = surface->h;
        made.opaqueBox = opaqueBox(surface);
        SDL_FreeSurface(surface);
    } else if (reported_.insert(picture.get()).second) {
        log_.warning(std::string("A picture could not be decoded: ") + IMG_GetError());
    }
    // Failures are stored too, with a null texture.
    return textures_.insert(picture.get(), made);
}

}  // namespace host::sdl
