// The draw list as pixels: rectangles, tinted and filled sprites, rotation, text, pictures and
// the letterbox's bars, read back from the offscreen canvas.

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "SdlCanvasFixture.hpp"
#include "host/Picture.hpp"
#include "host/sdl/DrawListRenderer.hpp"

namespace sdltest {
namespace {

using host::Affine;
using host::Color;
using host::DrawItem;
using host::FillMethod;
using host::Rect;

// Draws lists of items on an offscreen canvas and reads single pixels or small areas back to see
// what landed where. Items are added back to front and stay in the list after a draw, so drawing
// again shows the same scene as a further frame. That matters because the renderer keeps things
// between frames: a picture of what stays still, and sprite textures of the exact size drawn once
// a size has been steady. Several tests therefore repeat frames first and then compare the fast
// path with plain drawing. This constant is the colour of the canvas where nothing is drawn.
constexpr unsigned kCanvas = 0x3D2C4E;

class DrawListRendererTest : public SdlCanvasFixture {
protected:
    // An item centred on `at`, its rectangle around the pivot.
    DrawItem& add(DrawItem::Kind kind, host::Vec2 at, host::Vec2 size, Color color, float rotation = 0) {
        // The rectangle is centred on the item's own origin and the transform carries that origin
        // to the given place, so rotation and mirroring turn about the centre. The returned
        // reference lets a test set the sprite, fill or text afterwards.
        DrawItem& item = list.add(kind);
        item.transform = Affine::compose(at, rotation, {1, 1});
        item.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
        item.color = color;
        return item;
    }
    void draw() { canvas->render(list); }
    // Counts the pixels that differ from the colour at all, so blended edges count as drawn.
    int pixelsUnlike(unsigned rgb, const SDL_Rect& area) const {
        int count = 0;
        for (int y = area.y; y < area.y + area.h; ++y)
            for (int x = area.x; x < area.x + area.w; ++x) count += pixel(x, y) != rgb;
        return count;
    }

    host::DrawList list;
};

// The red rectangle spans x 100 to 300 and y 100 to 200, so (299, 199) is its last pixel. The
// clear pixel is taken at 302, a little off the edge.
TEST_F(DrawListRendererTest, RectanglesInTheirColourOverTheCanvas) {
    add(DrawItem::Kind::Rectangle, {200, 150}, {200, 100}, Color::hex(0xFF0000));
    add(DrawItem::Kind::Rectangle, {640, 360}, {100, 100}, Color::hex(0xFFFFFF, 0.5f));
    add(DrawItem::Kind::Rectangle, {900, 360}, {100, 100}, Color::hex(0x00FF00, 0));
    draw();
    EXPECT_EQ(pixel(200, 150), 0xFF0000u);
    EXPECT_EQ(pixel(299, 199), 0xFF0000u);
    EXPECT_EQ(pixel(302, 150), kCanvas);
    EXPECT_EQ(pixel(20, 20), kCanvas);
    // Half white over the canvas colour.
    const unsigned mixed = pixel(640, 360);
    // The shift leaves the red channel alone: 61 from the canvas and 255 from the white average to
    // 158, and two steps are allowed for rounding.
    EXPECT_NEAR(static_cast<int>(mixed >> 16), (0x3D + 0xFF) / 2, 2);
    EXPECT_EQ(pixel(900, 360), kCanvas) << "a clear item draws nothing";
}

// Turned by 90 degrees, the 200 by 20 bar spans x 630 to 650 and y 260 to 460. The point (720,
// 360) would be inside it without the turn.
TEST_F(DrawListRendererTest, RotationTurnsAboutThePivot) {
    add(DrawItem::Kind::Rectangle, {640, 360}, {200, 20}, Color::hex(0x0000FF), 90);
    draw();
    EXPECT_EQ(pixel(640, 450), 0x0000FFu);
    EXPECT_EQ(pixel(720, 360), kCanvas);
}

TEST_F(DrawListRendererTest, SpritesAreTintedAndFilled) {
    add(DrawItem::Kind::Sprite, {300, 200}, {200, 100}, Color::hex(0x2EC4B6)).sprite = {"white_bar"};
    // Spans x 700 to 900. Half filled from the left it ends at 800, so 750 shows its colour and
    // 850 the canvas.
    DrawItem& half = add(DrawItem::Kind::Sprite, {800, 200}, {200, 100}, Color::hex(0xFF595E));
    half.sprite = {"white_bar"};
    half.fillMethod = FillMethod::Horizontal;
    half.fillAmount = 0.5f;
    // Spans 540 to 740 by 400 to 600. The first quarter from the top is the upper right part; the
    // points checked lie in that one, the upper left and the lower right.
    DrawItem& quarter = add(DrawItem::Kind::Sprite, {640, 500}, {200, 200}, Color::hex(0xFFCA3A));
    quarter.sprite = {"white_bar"};
    quarter.fillMethod = FillMethod::Radial360;
    quarter.fillAmount = 0.25f;
    draw();
    // The art is white, so tinting it gives the tint itself and an exact comparison holds.
    EXPECT_EQ(pixel(300, 200), 0x2EC4B6u);
    EXPECT_EQ(pixel(750, 200), 0xFF595Eu);
    EXPECT_EQ(pixel(850, 200), kCanvas) << "the right half is not filled yet";
    EXPECT_EQ(pixel(690, 450), 0xFFCA3Au) << "a quarter turn from the top, clockwise";
    EXPECT_EQ(pixel(590, 450), kCanvas);
    EXPECT_EQ(pixel(690, 550), kCanvas);
}

TEST_F(DrawListRendererTest, AMirroredSpriteShowsItsFillOnTheOtherSide) {
    // As a flipped sprite renderer draws: the rectangle mirrored, the transform mirrored back.
    DrawItem& mirrored = add(DrawItem::Kind::Sprite, {640, 360}, {200, 100}, Color::hex(0x4CC9F0));
    mirrored.sprite = {"white_bar"};
    mirrored.fillMethod = FillMethod::Horizontal;
    mirrored.fillAmount = 0.5f;
    // Multiplied on the right, the mirror acts on the item's own coordinates before it is placed.
    // The filled half from -100 to 0 becomes 0 to 100, which is x 640 to 740 on the canvas.
    mirrored.transform = mirrored.transform * Affine{-1, 0, 0, 1, 0, 0};
    draw();
    EXPECT_EQ(pixel(690, 360), 0x4CC9F0u);
    EXPECT_EQ(pixel(590, 360), kCanvas);
}

// Fitted at 2:1, the sprite is 200 by 100 and spans y 310 to 410, so y 300 lies inside the item's
// rectangle but above the picture.
TEST_F(DrawListRendererTest, AFittedSpriteKeepsItsProportions) {
    DrawItem& fitted = add(DrawItem::Kind::Sprite, {640, 360}, {200, 200}, Color::hex(0xFFFFFF));
    fitted.sprite = {"white_bar"};
    fitted.preserveAspect = true;
    draw();
    EXPECT_EQ(pixel(640, 360), 0xFFFFFFu);
    EXPECT_EQ(pixel(640, 300), kCanvas) << "a 2:1 sprite fitted in a square leaves room above";
}

TEST_F(DrawListRendererTest, AMissingSpriteShowsAPlaceholder) {
    add(DrawItem::Kind::Sprite, {640, 360}, {200, 200}, Color::white()).sprite = {"not_drawn_yet"};
    draw();
    // The area lies inside the item on every side. A third of its 25600 pixels must differ from
    // the canvas, which leaves open how the placeholder looks.
    EXPECT_GT(pixelsUnlike(kCanvas, {560, 280, 160, 160}), 160 * 160 / 3);
    EXPECT_TRUE(log.contains("not_drawn_yet"));
}

// Text is checked by counting pixels in areas, since the exact shapes depend on the font. The
// label's box runs from x 340 to 940: its left part must hold text and its last 100 pixels none.
TEST_F(DrawListRendererTest, TextShowsInItsColourWhereItIsAligned) {
    DrawItem& left = add(DrawItem::Kind::Text, {640, 200}, {600, 80}, Color::hex(0xFF0000));
    left.text = "Fraction Shake";
    left.fontSize = 48;
    left.align = host::TextAlign::Left;
    DrawItem& rich = add(DrawItem::Kind::Text, {640, 500}, {600, 80}, Color::hex(0xFFFFFF));
    rich.text = "<color=#00FF00>verde</color>";
    rich.richText = true;
    rich.fontSize = 48;
    draw();
    EXPECT_GT(pixelsUnlike(kCanvas, {340, 160, 150, 80}), 100) << "left-aligned text starts at the left";
    EXPECT_EQ(pixelsUnlike(kCanvas, {840, 160, 100, 80}), 0);
    // Only pixels of the pure colour count, so the blended edges of the letters are left out and
    // the threshold is low.
    int green = 0;
    for (int y = 460; y < 540; ++y)
        for (int x = 340; x < 940; ++x) green += pixel(x, y) == 0x00FF00u;
    EXPECT_GT(green, 50) << "the markup's colour, not the label's";
}

TEST_F(DrawListRendererTest, PicturesAreDecodedFromTheirBytes) {
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(green, nullptr, SDL_MapRGB(green->format, 0, 255, 0));
    auto picture = std::make_shared<host::Picture>();
    std::vector<unsigned char> bytes(4096);
    // The stream writes into a buffer of fixed size; a picture too large for it would make the
    // save fail and stop the test.
    SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 keeps the stream open after saving, so that its position can still be read as the
    // number of bytes written. The buffer is then cut to that length.
    ASSERT_EQ(IMG_SavePNG_RW(green, out, 0), 0);
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(green);
    picture->bytes = bytes;
    add(DrawItem::Kind::Picture, {640, 360}, {100, 100}, Color::white()).picture = picture;
    auto broken = std::make_shared<host::Picture>();
    // Too short to be any picture. The item draws nothing and leaves a log line, while the good
    // picture beside it still shows.
    broken->bytes = {1, 2, 3};
    add(DrawItem::Kind::Picture, {200, 360}, {100, 100}, Color::white()).picture = broken;
    draw();
    EXPECT_EQ(pixel(640, 360), 0x00FF00u);
    EXPECT_EQ(pixel(200, 360), kCanvas);
    EXPECT_TRUE(log.contains("could not be decoded"));
}

TEST_F(DrawListRendererTest, WhatChangesUnderOrOverTheKeptPictureShowsInTheNextFrame) {
    // A backdrop and a translucent square stay, a small square moves on them.
    const auto frame = [this](unsigned backdrop, float movingX) {
        list.clear();
        add(DrawItem::Kind::Rectangle, {640, 360}, {1280, 720}, Color::hex(backdrop));
        add(DrawItem::Kind::Rectangle, {200, 200}, {100, 100}, Color::hex(0xFFFFFF, 0.5f));
        add(DrawItem::Kind::Rectangle, {movingX, 400}, {50, 50}, Color::hex(0xFF0000));
        draw();
    };
    // Six frames with an unchanged backdrop give the renderer something worth keeping. The moving
    // square ends centred on 650, spanning 625 to 675, so 600, where it began, must be backdrop
    // again.
    for (int i = 0; i < 6; ++i) frame(0x112233, 600 + 10.0f * static_cast<float>(i));
    EXPECT_EQ(pixel(650, 400), 0xFF0000u);
    EXPECT_EQ(pixel(600, 400), 0x112233u) << "where it was";
    const unsigned mixed = pixel(200, 200);
    // The backdrop now changes under everything. The translucent square must be blended anew,
    // because its old pixels hold the old backdrop's colour.
    frame(0x445566, 660);
    EXPECT_EQ(pixel(20, 20), 0x445566u) << "the backdrop under the kept picture changed";
    EXPECT_NE(pixel(200, 200), mixed) << "and so did what lies over it";
    EXPECT_EQ(pixel(660, 400), 0xFF0000u);
    // The square moves from 635 to 685 on to 645 to 695, so x 640 is a spot it has just left.
    frame(0x445566, 670);
    EXPECT_EQ(pixel(640, 400), 0x445566u);
}

// Opaque red, half-clear blue and clear, side by side: what RLE copies, blends and skips.
constexpr const char* kThreeParts =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
    R"(<rect width="40" height="50" fill="#FF0000"/>)"
    R"(<rect x="40" width="30" height="50" fill="#0000FF" fill-opacity="0.5"/></svg>)";

// The white bar covers the whole canvas, so the sprite under it is hidden in each of the first
// frames and must not cost a texture.
TEST_F(DrawListRendererTest, ASpriteHiddenUnderAnOpaqueOneHasNoRasterMade) {
    addArt("three_parts", kThreeParts);
    add(DrawItem::Kind::Sprite, {640, 360}, {200, 100}, Color::white()).sprite = {"three_parts"};
    DrawItem& bar = add(DrawItem::Kind::Sprite, {640, 360}, {1280, 720}, Color::white());
    bar.sprite = {"white_bar"};
    for (int frame = 0; frame < 3; ++frame) draw();
    EXPECT_EQ(canvas->drawer().sprites().textureCount(), 1u) << "only the white bar's, over it";
    EXPECT_EQ(pixel(640, 360), 0xFFFFFFu);
    // With alpha 0 the bar neither draws nor hides, so the next draw has to make the sprite under
    // it in that same frame.
    bar.color.a = 0;
    draw();
    // The sprite spans x 540 to 740, and its red part is the first 40 percent, up to 620.
    EXPECT_EQ(pixel(580, 380), 0xFF0000u) << "shown, it is made";
    EXPECT_EQ(canvas->drawer().sprites().textureCount(), 1u) << "the white bar's, beyond the idle budget, goes";
}

// Drawn at twice its size, the art is red from x 540 to 620, half-clear blue to 680 and clear to
// 740. The green under it shows through the last two, and the yellow square lies over the red.
TEST_F(DrawListRendererTest, ASteadySpriteBlittedStraightLooksAsTheRendererDrawsIt) {
    addArt("three_parts", kThreeParts);
    add(DrawItem::Kind::Rectangle, {640, 360}, {280, 140}, Color::hex(0x00FF00));
    add(DrawItem::Kind::Sprite, {640, 360}, {200, 100}, Color::white()).sprite = {"three_parts"};
    add(DrawItem::Kind::Rectangle, {560, 330}, {20, 20}, Color::hex(0xFFFF00));
    // Steady long enough for a texture of exactly the drawn size, which is then blitted.
    for (int frame = 0; frame <= host::sdl::SpriteCache::kSteadyFrames; ++frame) draw();
    // Asks for the size it is drawn at, so this is the texture the frames above have settled on,
    // with its surface for blitting.
    const auto exact = canvas->drawer().sprites().get("three_parts", 200, 100);
    ASSERT_NE(exact.surface, nullptr);
    EXPECT_NE(exact.surface->flags & SDL_RLEACCEL, 0u) << "blitted, so SDL has coded it";
    const SDL_Rect area{490, 280, 300, 160};
    // The pixels are copied out now, because the second drawing below goes onto the same canvas.
    std::vector<unsigned> blitted;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) blitted.push_back(pixel(x, y));
    EXPECT_EQ(pixel(560, 330), 0xFFFF00u) << "what comes after the sprite lies over it";
    EXPECT_EQ(pixel(580, 380), 0xFF0000u);
    EXPECT_EQ(pixel(710, 360), 0x00FF00u) << "the clear part shows what lies under it";

    // The same frame drawn by the renderer alone, from the same exact texture.
    canvas->drawer().render(list, host::sdl::Letterbox(host::Host::kCanvasWidth, host::Host::kCanvasHeight,
                                                       host::Host::kCanvasWidth, host::Host::kCanvasHeight));
    // The renderer may hold its commands back until flushed, and the pixels are read straight from
    // the surface.
    SDL_RenderFlush(canvas->renderer());
    int worst = 0;
    std::size_t i = 0;
    // Walks the area row by row as the copy above did, so that the running index stays on the same
    // pixel.
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) worst = std::max(worst, channelGap(blitted[i++], pixel(x, y)));
    EXPECT_LE(worst, 12) << "blending rounds alike, near enough to look the same";
}

TEST_F(DrawListRendererTest, ASwayingSpriteLooksAsDrawnCallByCallAsItsSizesComeBack) {
    addArt("three_parts", kThreeParts);
    host::sdl::OffscreenCanvas calls(static_cast<int>(host::Host::kCanvasWidth),
                                     static_cast<int>(host::Host::kCanvasHeight), art.path(), log);
    // The second canvas is the yardstick: it gets the same list each frame but takes no shortcuts.
    calls.drawer().drawEveryCall(true);
    // Out and back over a few pixels, twice, with still calls under and over it.
    for (int frame = 0; frame < 48; ++frame) {
        // The phase runs from 0 up to 2 in 24 frames, so the growth climbs to 0.05 at frame 12 and
        // falls back. The sprite goes from 200 by 100 to 210 by 97.5, and the second round repeats
        // the sizes of the first.
        const float phase = static_cast<float>(frame % 24) / 12;
        const float grow = 0.05f * (phase < 1 ? phase : 2 - phase);
        list.clear();
        add(DrawItem::Kind::Rectangle, {640, 360}, {1280, 720}, Color::hex(0x00FF00));
        // The centre is off the whole pixels, so that rounding of the edges is tested along with
        // the size.
        DrawItem& sway = add(DrawItem::Kind::Sprite, {640.3f, 360.6f}, {200, 100}, Color::white());
        sway.sprite = {"three_parts"};
        sway.transform = Affine::compose({640.3f, 360.6f}, 0, {1 + grow, 1 - grow / 2});
        add(DrawItem::Kind::Rectangle, {600, 350}, {60, 60}, Color::hex(0xFFFFFF, 0.5f));
        draw();
        calls.render(list);
        int worst = 0;
        for (int y = 280; y < 440; ++y)
            for (int x = 500; x < 780; ++x)
                worst = std::max(worst, channelGap(pixel(x, y), pixelOf(calls.surface(), x, y)));
        // Stops at the first frame that differs, which names where in the sway it went wrong.
        ASSERT_LE(worst, 1) << "frame " << frame;
    }
    EXPECT_GT(canvas->drawer().sprites().textureCount(), 2u) << "the sizes that came back have textures of their own";
}

// A window's software renderer queues its drawing (the canvas's draws at once), so only there
// does a blit have to wait for what is queued under it. The dummy video driver needs no display.
TEST(DrawListRendererWindow, ABlitOntoASoftwareWindowKeepsItsPlaceAmongQueuedDrawings) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    host::sdl::SdlLibraries sdl(true, false);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
    host::Log log;
    log.setEcho(false);
    testsupport::TempFolder art("sdl-window-art");
    // The stream is a temporary and closes at the end of this statement, so the art is on disk
    // before the drawer looks for it.
    std::ofstream(art.path() / "three_parts.svg") << kThreeParts;
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 1280, 720, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // Lives in this inner block so that it, and what it made with the renderer, is gone before
        // the renderer is destroyed below.
        host::sdl::DrawListRenderer drawer(renderer, art.path(), log);
        host::DrawList list;
        const auto add = [&list](DrawItem::Kind kind, host::Vec2 at, host::Vec2 size, Color color) -> DrawItem& {
            DrawItem& item = list.add(kind);
            item.transform = Affine::compose(at, 0, {1, 1});
            item.rect = {-size.x / 2, -size.y / 2, size.x, size.y};
            item.color = color;
            return item;
        };
        add(DrawItem::Kind::Rectangle, {640, 360}, {280, 140}, Color::hex(0x00FF00));
        add(DrawItem::Kind::Sprite, {640, 360}, {200, 100}, Color::white()).sprite = {"three_parts"};
        add(DrawItem::Kind::Rectangle, {560, 330}, {20, 20}, Color::hex(0xFFFF00));
        // Window and canvas are the same size, so item coordinates are window pixels.
        const host::sdl::Letterbox letterbox(1280, 720, host::Host::kCanvasWidth, host::Host::kCanvasHeight);
        // The window's surface is passed along as the place to blit to, and one frame more than
        // the steady count is drawn so that the blit takes place.
        for (int frame = 0; frame <= host::sdl::SpriteCache::kSteadyFrames; ++frame)
            drawer.render(list, letterbox, SDL_GetWindowSurface(window));
        // The yellow square may still be queued after the last frame; without the flush it could
        // be missing from the surface read below.
        SDL_RenderFlush(renderer);
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        EXPECT_NE(drawer.sprites().get("three_parts", 200, 100).surface->flags & SDL_RLEACCEL, 0u);
        EXPECT_EQ(pixelOf(shown, 580, 380), 0xFF0000u) << "the sprite over the rectangle queued before it";
        EXPECT_EQ(pixelOf(shown, 560, 330), 0xFFFF00u) << "the rectangle queued after it over the sprite";
        EXPECT_EQ(pixelOf(shown, 710, 360), 0x00FF00u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

TEST(DrawListRendererBars, TheCanvasIsLetterboxedAndClipped) {
    host::sdl::SdlLibraries sdl(false, false);
    host::Log log;
    log.setEcho(false);
    // The 1280 by 720 canvas scales by 0.3125 to 400 by 225 here and sits between y 87.5 and
    // 312.5. Rows 10 and 390 lie in the bars, row 200 in the picture.
    host::sdl::OffscreenCanvas square(400, 400, "/nonexistent", log);
    host::DrawList list;
    DrawItem& big = list.add(DrawItem::Kind::Rectangle);
    big.rect = {-100, -100, 1480, 920};  // reaches past the canvas on every side
    big.color = Color::hex(0xFF0000);
    square.render(list);
    const auto at = [&](int x, int y) { return pixelOf(square.surface(), x, y); };
    EXPECT_EQ(at(200, 10), 0x000000u) << "the bar above";
    EXPECT_EQ(at(200, 390), 0x000000u) << "the bar below";
    EXPECT_EQ(at(200, 200), 0xFF0000u);
}

TEST(DrawListRendererBars, ASpriteBlittedStraightIsClippedToTheCanvasToo) {
    host::sdl::SdlLibraries sdl(false, false);
    host::Log log;
    log.setEcho(false);
    testsupport::TempFolder art("sdl-bars-art");
    std::ofstream(art.path() / "white_bar.svg") << kWhiteBar;
    host::sdl::OffscreenCanvas square(400, 400, art.path(), log);
    host::DrawList list;
    DrawItem& tall = list.add(DrawItem::Kind::Sprite);
    tall.sprite = {"white_bar"};
    // The centre of the canvas lands on (200, 200), so the sprite, 125 by 250 pixels after
    // scaling, is checked at its middle.
    tall.transform = Affine::compose({640, 360}, 0, {1, 1});
    tall.rect = {-200, -400, 400, 800};  // far past the canvas's top and bottom
    tall.color = Color::white();
    // The size stays the same for one frame more than the steady count, so the sprite is blitted
    // by the last one, as in the tests on the full canvas.
    for (int frame = 0; frame <= host::sdl::SpriteCache::kSteadyFrames; ++frame) square.render(list);
    EXPECT_EQ(pixelOf(square.surface(), 200, 10), 0x000000u) << "the bar above";
    EXPECT_EQ(pixelOf(square.surface(), 200, 390), 0x000000u) << "the bar below";
    EXPECT_EQ(pixelOf(square.surface(), 200, 200), 0xFFFFFFu);
}

}  // namespace
}  // namespace sdltest
