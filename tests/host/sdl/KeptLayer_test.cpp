// When the renderer keeps a picture of a frame's first calls, and that the picture laid down
// gives back what was drawn, on a software renderer's surface and through a texture.

#include "host/sdl/KeptLayer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdlCanvasFixture.hpp"

namespace sdltest {
namespace {

using host::sdl::KeptLayer;
using Step = KeptLayer::Step;

class KeptLayerTest : public ::testing::Test {
protected:
    KeptLayerTest() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~KeptLayerTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    void fill(Uint8 r, Uint8 g, Uint8 b) {
        SDL_SetRenderDrawColor(renderer, r, g, b, 255);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(KeptLayerTest, AFramesFirstCallsAreKeptOnceTheLastThreeFramesShareThem) {
    struct Frame {
        std::size_t shared;  // first calls shared with the frame before
        Step step;
        std::size_t count;
    };
    // clang-format off
    const std::vector<Frame> frames{
        {0, Step::DrawAll, 0},  // a new screen
        {5, Step::DrawAll, 0},  // two frames alike are not yet three
        {5, Step::Make,    5},
        {5, Step::LayDown, 5},
        {8, Step::LayDown, 5},  // more calls came to rest: not yet for three frames
        {8, Step::Make,    8},
        {3, Step::Make,    3},  // a kept call changed; the three before it stayed
        {0, Step::DrawAll, 0},
        {0, Step::DrawAll, 0},
    };
    // clang-format on
    KeptLayer layer(renderer);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const KeptLayer::Plan plan = layer.plan(frames[i].shared, surface, {64, 32});
        EXPECT_EQ(plan.step, frames[i].step) << "frame " << i;
        EXPECT_EQ(plan.count, frames[i].count) << "frame " << i;
        if (plan.step == Step::Make) {
            ASSERT_TRUE(layer.beginMaking());
            layer.endMaking(plan.count);
        }
    }
}

TEST_F(KeptLayerTest, ANewOutputSizeOrTargetStartsOver) {
    KeptLayer layer(renderer);
    for (int i = 0; i < 3; ++i) layer.plan(4, surface, {64, 32});
    ASSERT_TRUE(layer.beginMaking());
    layer.endMaking(4);
    EXPECT_EQ(layer.plan(4, surface, {64, 32}).step, Step::LayDown);
    EXPECT_EQ(layer.plan(4, surface, {128, 64}).step, Step::DrawAll) << "a resized window";
    EXPECT_EQ(layer.plan(4, nullptr, {128, 64}).step, Step::DrawAll) << "another target";
    EXPECT_EQ(layer.plan(4, nullptr, {128, 64}).step, Step::DrawAll);
    EXPECT_EQ(layer.plan(4, nullptr, {128, 64}).step, Step::Make);
}

TEST_F(KeptLayerTest, TheKeptPictureLaidDownIsWhatWasDrawnOnTheSurfaceAndThroughATexture) {
    for (SDL_Surface* target : {surface, static_cast<SDL_Surface*>(nullptr)}) {
        const std::string way = target ? "on the surface" : "through a texture";
        KeptLayer layer(renderer);
        for (int i = 0; i < 3; ++i) layer.plan(1, target, {64, 32});
        ASSERT_TRUE(layer.beginMaking()) << way;
        fill(0x12, 0x34, 0x56);
        layer.endMaking(1);
        SDL_RenderFlush(renderer);
        EXPECT_EQ(pixelOf(surface, 10, 10), 0x123456u) << way << ": making leaves the picture on the output";
        fill(0, 0, 0);
        ASSERT_EQ(layer.plan(1, target, {64, 32}).step, Step::LayDown) << way;
        layer.layDown();
        SDL_RenderFlush(renderer);
        EXPECT_EQ(pixelOf(surface, 63, 31), 0x123456u) << way;
    }
}

}  // namespace
}  // namespace sdltest
