// A frame's calls: which pixels an opaque call surely covers, which calls are hidden under a
// later one, and how many first calls two frames share.

#include "host/sdl/DrawFrame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::sdl::DrawCall;
using host::sdl::DrawFrame;

// Checks how a frame's list of draw calls is thinned and compared before anything is drawn. Calls
// are added back to front; cover() tells which whole pixels a call surely fills, and dropHidden()
// uses such covers to leave out what lies beneath or outside this clip. Pending calls are turned
// into real ones by a callback, at the moment the frame needs them. sharedPrefix() then counts the
// leading calls that are the same in two frames. The tests look at the lists alone, never at
// pixels.
constexpr SDL_Rect kClip{0, 0, 1280, 720};

// A renderer on a small surface, for real textures; the frame never draws with them.
class DrawFrameTest : public ::testing::Test {
protected:
    // The texture is 100x100 to match the source rectangle that sprite() gives its calls, so box
    // coordinates in the tests read as texels.
    DrawFrameTest() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 100, 100);
    }
    // Destroying a renderer frees its textures too, so the texture has to go first. The software
    // renderer draws into the surface, which therefore goes last.
    ~DrawFrameTest() override {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    // No texture is set, so the call is a plain fill. Alpha 255 is what makes it opaque; 254 is
    // already enough to lose its cover.
    static DrawCall rectangle(SDL_FRect at, Uint8 alpha = 255) {
        DrawCall call;
        call.target = at;
        call.color.a = alpha;
        return call;
    }
    // The whole 100x100 texture onto `at`, opaque within `box`.
    DrawCall sprite(SDL_FRect at, SDL_Rect box) const {
        DrawCall call;
        call.texture = texture_;
        // The same serial for each sprite, so that two sprites with equal arguments count as the
        // same call until a test changes it.
        call.serial = 1;
        call.source = {0, 0, 100, 100};
        call.target = at;
        call.opaqueBox = box;
        return call;
    }
    static std::vector<SDL_FRect> targets(const DrawFrame& frame) {
        std::vector<SDL_FRect> out;
        for (const DrawCall& call : frame.calls()) out.push_back(call.target);
        return out;
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

void expectRect(const SDL_Rect& r, SDL_Rect expected, const std::string& what) {
    EXPECT_EQ(r.x, expected.x) << what;
    EXPECT_EQ(r.y, expected.y) << what;
    EXPECT_EQ(r.w, expected.w) << what;
    EXPECT_EQ(r.h, expected.h) << what;
}

// With fractional edges, x runs from 10.5 to 110.5: the left edge goes up to 11, the right down to
// 110 and one pixel more off to 109, which leaves a width of 98. In y the corner is whole, so
// 70.25 only goes down to 70 and the height stays 50.
TEST_F(DrawFrameTest, AnOpaqueCallCoversItsWholePixelsOnlyAndTranslucentOnesNone) {
    expectRect(rectangle({10, 20, 100, 50}).cover(), {10, 20, 100, 50}, "on whole pixels, exactly those");
    // Renderers round fractional edges their own ways: the corner rounded up, the far edge down
    // and a pixel more off a fractional corner.
    expectRect(rectangle({10.5f, 20, 100, 50.25f}).cover(), {11, 20, 98, 50}, "fractional edges");
    expectRect(rectangle({10, 20, 100, 50}, 254).cover(), {}, "a faded rectangle hides nothing");
    expectRect(sprite({0, 0, 100, 100}, {10, 0, 80, 100}).cover(), {10, 0, 80, 100}, "the texture's opaque box");
    // Twice the size puts the box at x 20 to 180 and y 0 to 200. Two pixels in on each side gives
    // 22 to 178 and 2 to 198, so 156 by 196.
    expectRect(sprite({0, 0, 200, 200}, {10, 0, 80, 100}).cover(), {22, 2, 156, 196},
               "scaled, filtering blends in the texels beyond the box: two pixels in at twice the size");
    // The box covers texels 0 to 30 from the left; flipped, they land on 70 to 100.
    DrawCall mirrored = sprite({0, 0, 100, 100}, {0, 0, 30, 100});
    mirrored.flip = SDL_FLIP_HORIZONTAL;
    expectRect(mirrored.cover(), {70, 0, 30, 100}, "mirrored, the box is on the other side");
    DrawCall turned = rectangle({10, 20, 100, 50});
    turned.upright = false;
    expectRect(turned.cover(), {}, "triangles hide nothing");
}

TEST_F(DrawFrameTest, OnlyCallsWhollyUnderALaterOpaqueCoverOrOutsideTheCanvasAreLeftOut) {
    struct Case {
        std::string what;
        std::vector<DrawCall> calls;  // back to front
        std::vector<SDL_FRect> kept;
    };
    // The small square spans 100 to 150 both ways and so lies wholly inside the panel, which spans
    // 50 to 350. The sprites in the cases are drawn at four times their size, so a box from 50 to
    // 100 covers only 200 to 400 and misses the small square.
    const SDL_FRect small{100, 100, 50, 50}, panel{50, 50, 300, 300}, canvas{0, 0, 1280, 720};
    const std::vector<Case> cases{
        {"under an opaque rectangle", {rectangle(small), rectangle(panel)}, {panel}},
        {"under a translucent one", {rectangle(small), rectangle(panel, 128)}, {small, panel}},
        {"over it", {rectangle(panel), rectangle(small)}, {panel, small}},
        {"only partly under it", {rectangle({20, 100, 50, 50}), rectangle(panel)}, {{20, 100, 50, 50}, panel}},
        {"under a backdrop as large as the canvas, its edges left out too",
         {rectangle({-10, -10, 1300, 740}), rectangle(canvas)},
         {canvas}},
        {"under an opaque sprite's box",
         {rectangle(small), sprite({0, 0, 400, 400}, {0, 0, 100, 100})},
         {{0, 0, 400, 400}}},
        {"beside the opaque box of a sprite",
         {rectangle(small), sprite({0, 0, 400, 400}, {50, 50, 50, 50})},
         {small, {0, 0, 400, 400}}},
        {"outside the canvas", {rectangle({1300, 100, 50, 50}), rectangle(small)}, {small}},
    };
    for (const Case& c : cases) {
        DrawFrame frame;
        for (const DrawCall& call : c.calls) frame.add(call);
        // None of these calls is pending, so the callback has nothing to make and reports that
        // each one shows.
        frame.dropHidden(kClip, [](DrawCall&) { return true; });
        const auto kept = targets(frame);
        // Stops here on a wrong count, since the loop below indexes both lists by the same number.
        ASSERT_EQ(kept.size(), c.kept.size()) << c.what;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            // Position and width in x are enough to tell the calls apart: within each case the
            // targets start at different x.
            EXPECT_EQ(kept[i].x, c.kept[i].x) << c.what;
            EXPECT_EQ(kept[i].w, c.kept[i].w) << c.what;
        }
    }
}

TEST_F(DrawFrameTest, PendingCallsAreMadeOnlyWhenTheyShowAndBeforeTheirCoverCounts) {
    const SDL_FRect small{100, 100, 50, 50}, panel{50, 50, 300, 300};
    // Pending number n becomes the opaque sprite `texture_` over `panel`, unless n is odd: that
    // one shows nothing.
    std::vector<int> made;
    // A negative number marks a call that is already complete. Whether the call shows is worked
    // out before the assignment, which replaces the whole call and its number with it.
    const DrawFrame::Make make = [&](DrawCall& call) {
        if (call.pending < 0) return true;
        made.push_back(call.pending);
        const bool shows = call.pending % 2 == 0;
        call = sprite(call.target, {0, 0, 100, 100});
        return shows;
    };
    const auto pending = [](SDL_FRect at, int number) {
        DrawCall call = rectangle(at);
        call.pending = number;
        return call;
    };
    DrawFrame frame;
    // Back to front, so number 1 lies on top. It is made first and shows nothing; number 2 is made
    // next and covers 50 to 350, which hides the plain square and number 0 under it.
    for (const DrawCall& call : {pending(small, 0), rectangle(small), pending(panel, 2), pending(panel, 1)})
        frame.add(call);
    frame.dropHidden(kClip, make);
    // The top one made shows nothing and hides nothing; the one under it, once made, hides the
    // rest, which is never made.
    EXPECT_EQ(made, (std::vector<int>{1, 2}));
    ASSERT_EQ(frame.calls().size(), 1u);
    EXPECT_EQ(frame.calls()[0].texture, texture_);

    made.clear();
    DrawFrame all;
    for (const DrawCall& call : {pending(small, 0), pending(panel, 1), rectangle(panel)}) all.add(call);
    // Goes from the first call to the last and does not ask what is hidden: number 0 is made
    // although the panel covers it. Number 1 shows nothing and is dropped, which leaves two calls.
    all.makeAll(make);
    EXPECT_EQ(made, (std::vector<int>{0, 1}));
    EXPECT_EQ(all.calls().size(), 2u);
}

TEST_F(DrawFrameTest, FramesShareTheFirstCallsThatPutDownTheSamePixels) {
    // Calls that are not upright go in with three vertices taken from their target, the top left,
    // top right and bottom left corners. Moving the target thus changes the stored vertices as
    // well.
    const auto frameOf = [](const std::vector<DrawCall>& calls) {
        DrawFrame frame;
        for (const DrawCall& call : calls) {
            if (call.upright) {
                frame.add(call);
                continue;
            }
            const SDL_Vertex corners[3] = {{{call.target.x, call.target.y}, call.color, {0, 0}},
                                           {{call.target.x + call.target.w, call.target.y}, call.color, {1, 0}},
                                           {{call.target.x, call.target.y + call.target.h}, call.color, {0, 1}}};
            frame.add(call, corners, 3);
        }
        return frame;
    };
    DrawCall wedge = rectangle({300, 300, 80, 80});
    wedge.upright = false;
    // One call of each sort: a fill, a textured sprite, a triangle and another fill. Each change
    // below touches a single index, and the shared count must equal that index.
    const std::vector<DrawCall> base{rectangle({0, 0, 1280, 720}), sprite({10, 10, 100, 100}, {}), wedge,
                                     rectangle({500, 500, 20, 20})};
    const DrawFrame before = frameOf(base);
    EXPECT_EQ(frameOf(base).sharedPrefix(before), base.size());

    auto moved = base;
    moved[2].target.x += 1;  // the wedge's vertices
    EXPECT_EQ(frameOf(moved).sharedPrefix(before), 2u);
    auto remade = base;
    remade[1].serial = 2;  // a new texture at the old one's address
    EXPECT_EQ(frameOf(remade).sharedPrefix(before), 1u);
    auto faded = base;
    faded[3].color.a = 200;
    EXPECT_EQ(frameOf(faded).sharedPrefix(before), 3u);
    auto longer = base;
    // An extra call at the end does not disturb the four before it, so the count stops at the
    // length of the shorter frame.
    longer.push_back(rectangle({0, 0, 5, 5}));
    EXPECT_EQ(frameOf(longer).sharedPrefix(before), base.size());
}

}  // namespace
