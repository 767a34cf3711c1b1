// Rasterises the game's SVG sprites at their drawn size and packs them into one PNG, so the
// art can be looked at the way SDL_image will draw it in the game.
//   art-preview <out.png> [--only TEXT] [--zoom N] [--dir FOLDER]
// --only draws just the files whose name contains TEXT; --zoom enlarges them for a close look.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr int kSheetWidth = 2600;
constexpr int kGap = 12;

struct Placed {
    SurfacePtr surface;
    SDL_Rect at{};
};

// Packs the pictures into shelves from left to right, tallest first so the rows stay tight.
// Returns the sheet's size.
SDL_Point shelve(std::vector<Placed>& pictures) {
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const Placed& a, const Placed& b) { return a.surface->h > b.surface->h; });
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    int right = 0;
    for (auto& p : pictures) {
        if (x + p.surface->w + kGap > kSheetWidth && x > kGap) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        p.at = {x, y, p.surface->w, p.surface->h};
        x += p.surface->w + kGap;
        right = std::max(right, x);
        rowHeight = std::max(rowHeight, p.surface->h);
    }
    return {right, y + rowHeight + kGap};
}

// A checkerboard shows which parts of a sprite are transparent.
void checker(SDL_Surface* sheet) {
    constexpr int kCell = 16;
    for (int y = 0; y < sheet->h; y += kCell)
        for (int x = 0; x < sheet->w; x += kCell) {
            const bool dark = ((x / kCell) + (y / kCell)) % 2 == 0;
            SDL_Rect cell{x, y, kCell, kCell};
            SDL_FillRect(sheet, &cell,
                         dark ? SDL_MapRGB(sheet->format, 150, 150, 160) : SDL_MapRGB(sheet->format, 185, 185, 195));
        }
}

SurfacePtr rasterise(const std::filesystem::path& file, int zoom) {
    if (zoom == 1) return {IMG_Load(file.string().c_str()), SDL_FreeSurface};
    // A first load tells the drawn size; the sized load draws it again larger, still sharp.
    SurfacePtr plain(IMG_Load(file.string().c_str()), SDL_FreeSurface);
    if (!plain) return plain;
    SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
    if (!source) return {nullptr, SDL_FreeSurface};
    SurfacePtr sized(IMG_LoadSizedSVG_RW(source, plain->w * zoom, plain->h * zoom), SDL_FreeSurface);
    SDL_RWclose(source);
    return sized;
}

}  // namespace

int main(int argc, char** argv) {
    std::string filter;
    int zoom = 1;
    std::filesystem::path folder = FS_DEFAULT_ART_DIR;
    const char* out = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            filter = argv[++i];
        } else if (arg == "--zoom" && i + 1 < argc) {
            zoom = std::clamp(std::atoi(argv[++i]), 1, 8);
        } else if (arg == "--dir" && i + 1 < argc) {
            folder = argv[++i];
        } else if (!out && !arg.starts_with("--")) {
            out = argv[i];
        } else {
            out = nullptr;
            break;
        }
    }
    if (!out) {
        std::fprintf(stderr, "usage: %s <out.png> [--only TEXT] [--zoom N] [--dir FOLDER]\n", argv[0]);
        return 2;
    }
    if (IMG_Init(IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "SDL_image: %s\n", IMG_GetError());
        return 1;
    }

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".svg" && entry.path().filename().string().find(filter) != std::string::npos)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    std::vector<Placed> pictures;
    int failures = 0;
    for (const auto& file : files) {
        SurfacePtr surface = rasterise(file, zoom);
        if (!surface) {
            std::fprintf(stderr, "%s: %s\n", file.filename().string().c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        pictures.push_back({std::move(surface), {}});
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "no pictures to draw\n");
        return 1;
    }

    const SDL_Point size = shelve(pictures);
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!sheet) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return 1;
    }
    checker(sheet.get());
    for (auto& p : pictures) {
        SDL_SetSurfaceBlendMode(p.surface.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(p.surface.get(), nullptr, sheet.get(), &p.at);
    }
    if (IMG_SavePNG(sheet.get(), out) != 0) {
        std::fprintf(stderr, "%s: %s\n", out, IMG_GetError());
        return 1;
    }
    IMG_Quit();
    return failures == 0 ? 0 : 1;
}
