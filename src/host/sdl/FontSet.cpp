/*
 * Opens a font the first time its size and weight are asked for and keeps it, so the pointers
 * handed out stay valid until the set is destroyed.
 */
#include "host/sdl/FontSet.hpp"

namespace host::sdl {

FontSet::Faces FontSet::defaultFaces() {
    const std::filesystem::path fonts = "/usr/share/fonts/truetype";
    return {{fonts / "andika/Andika-Regular.ttf", fonts / "dejavu/DejaVuSans.ttf"},
            {fonts / "andika/Andika-Bold.ttf", fonts / "dejavu/DejaVuSans-Bold.ttf"}};
}

FontSet::FontSet(Faces faces) : faces_(std::move(faces)) {}

FontSet::~FontSet() {
    for (auto& [key, font] : open_)
        if (font) TTF_CloseFont(font);
}

TTF_Font* FontSet::open(const std::vector<std::filesystem::path>& files, int pixelSize) const {
    for (const auto& file : files)
        if (TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize)) return font;
    return nullptr;
}

TTF_Font* FontSet::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    TTF_Font* font = bold ? open(faces_.bold, pixelSize) : nullptr;
    if (!font) {
        font = open(faces_.regular, pixelSize);
        // The style belongs to this font object alone; the regular entry of the same size is
        // opened separately and stays regular.
        if (font && bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    // Null is stored too, so a size that failed is not looked for on disk again.
    open_[key] = font;
    return font;
}

}  // namespace host::sdl
