#pragma once
// A canvas drawn offscreen by SDL's software renderer, no display needed, with a folder of art
// of the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/sdl/OffscreenCanvas.hpp"
#include "host/sdl/SdlLibraries.hpp"
#include "support/TempFolder.hpp"

namespace sdltest {

// A plain white rectangle, twice as wide as high: tinted, it shows the tint exactly.
inline constexpr const char* kWhiteBar =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
    R"(<rect width="100" height="50" fill="#FFFFFF"/></svg>)";

// A surface pixel's colour as 0xRRGGBB.
inline unsigned pixelOf(SDL_Surface* s, int x, int y) {
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + x * 4, 4);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, s->format, &r, &g, &b);
    return (static_cast<unsigned>(r) << 16) | (static_cast<unsigned>(g) << 8) | b;
}

// The largest difference of a channel between two colours 0xRRGGBB.
inline int channelGap(unsigned a, unsigned b) {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

class SdlCanvasFixture : public ::testing::Test {
protected:
    SdlCanvasFixture() : sdl(false, false), art("sdl-art") {
        log.setEcho(false);
        addArt("white_bar", kWhiteBar);
        canvas = std::make_unique<host::sdl::OffscreenCanvas>(
            static_cast<int>(host::Host::kCanvasWidth), static_cast<int>(host::Host::kCanvasHeight), art.path(), log);
    }

    void addArt(const std::string& name, const std::string& svg) { std::ofstream(art.path() / (name + ".svg")) << svg; }

    unsigned pixel(int x, int y) const { return pixelOf(canvas->surface(), x, y); }

    host::sdl::SdlLibraries sdl;
    testsupport::TempFolder art;
    host::Log log;
    std::unique_ptr<host::sdl::OffscreenCanvas> canvas;
};

}  // namespace sdltest
