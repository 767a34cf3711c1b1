// Every screen of the screenshot tour drawn with the renderer's shortcuts (a kept picture of
// what stays, calls hidden under opaque ones left out, opaque calls copied) against the same
// frames drawn call by call, through a second of each screen as the game goes on: on the
// software renderer's own surface, as the window without a GPU draws, and through a texture
// the renderer draws into, as a GPU's renderer does. The tour's screens differ from run to run
// (the customers and orders are random), so both pictures come from the same run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ScreenshotTour.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "host/sdl/OffscreenCanvas.hpp"
#include "host/sdl/SdlLibraries.hpp"

namespace {

using host::sdl::OffscreenCanvas;

// Past the sprites' switch to textures of their exact size, which the kept picture must follow.
constexpr int kFrames = host::sdl::SpriteCache::kSteadyFrames + 6;
constexpr int kCompareEvery = 3;
// An opaque call copied instead of blended may round a channel one step apart.
constexpr int kTolerance = 1;

struct Gap {
    int worst = 0;  // the largest difference of a channel
    int x = 0, y = 0;
};

Gap compare(SDL_Surface* a, SDL_Surface* b) {
    Gap gap;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
        const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
        if (std::memcmp(ra, rb, static_cast<std::size_t>(a->w) * 4) == 0) continue;
        for (int x = 0; x < a->w; ++x) {
            if (ra[x] == rb[x]) continue;
            for (int shift = 0; shift < 24; shift += 8) {
                const int d =
                    std::abs(static_cast<int>((ra[x] >> shift) & 0xFF) - static_cast<int>((rb[x] >> shift) & 0xFF));
                if (d > gap.worst) gap = {d, x, y};
            }
        }
    }
    return gap;
}

// A canvas drawn on its surface or through a texture, with or without the shortcuts.
struct Drawing {
    Drawing(const std::filesystem::path& art, host::Log& log, bool onSurface, bool everyCall)
        : canvas(std::make_unique<OffscreenCanvas>(static_cast<int>(host::Host::kCanvasWidth),
                                                   static_cast<int>(host::Host::kCanvasHeight), art, log)),
          onSurface_(onSurface) {
        canvas->drawer().drawEveryCall(everyCall);
    }
    void draw(const host::DrawList& list) {
        if (onSurface_) {
            canvas->render(list);
            return;
        }
        const host::sdl::Letterbox same(host::Host::kCanvasWidth, host::Host::kCanvasHeight, host::Host::kCanvasWidth,
                                        host::Host::kCanvasHeight);
        canvas->drawer().render(list, same);
        SDL_RenderFlush(canvas->renderer());
    }
    std::unique_ptr<OffscreenCanvas> canvas;

private:
    bool onSurface_;
};

TEST(ScreenshotTourDrawing, EveryScreenLooksAsDrawnCallByCallFrameAfterFrame) {
    const host::sdl::SdlLibraries sdl(false, false);
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Log log;
    log.setEcho(false);
    const auto art = headless.host().resources().root() / "art";
    Drawing surfaceCalls(art, log, true, true), surfaceKept(art, log, true, false);
    Drawing textureCalls(art, log, false, true), textureKept(art, log, false, false);
    std::vector<std::string> seen;
    const auto missed = ScreenshotTour::visit(headless, [&](const std::string& screen) {
        seen.push_back(screen);
        for (int frame = 0; frame < kFrames; ++frame) {
            if (frame > 0) headless.frame();
            for (Drawing* d : {&surfaceCalls, &surfaceKept, &textureCalls, &textureKept})
                d->draw(headless.host().drawList());
            if (frame % kCompareEvery != 0 && frame != kFrames - 1) continue;
            for (auto [calls, kept, way] : {std::tuple{&surfaceCalls, &surfaceKept, "on the surface"},
                                            std::tuple{&textureCalls, &textureKept, "through a texture"}}) {
                const Gap gap = compare(calls->canvas->surface(), kept->canvas->surface());
                ASSERT_LE(gap.worst, kTolerance)
                    << screen << ", frame " << frame << ", " << way << ": at " << gap.x << "," << gap.y;
            }
        }
    });
    EXPECT_TRUE(missed.empty()) << (missed.empty() ? "" : missed.front());
    EXPECT_EQ(seen.size(), ScreenshotTour::stops().size());
}

}  // namespace
