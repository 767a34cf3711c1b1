#pragma once
// The game's typeface at every pixel size asked for: Andika, made for beginning readers, and
// DejaVu Sans where Andika is not installed. Fonts stay open until the set goes.

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace host::sdl {

class FontSet {
public:
    struct Faces {
        std::vector<std::filesystem::path> regular;
        std::vector<std::filesystem::path> bold;  // when none opens, the regular face made bold
    };
    static Faces defaultFaces();

    explicit FontSet(Faces faces = defaultFaces());
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // Null when no face of the list can be opened. TTF_Init must have run.
    TTF_Font* font(int pixelSize, bool bold);

private:
    TTF_Font* open(const std::vector<std::filesystem::path>& files, int pixelSize) const;

    Faces faces_;
    std::map<std::pair<int, bool>, TTF_Font*> open_;
};

}  // namespace host::sdl
