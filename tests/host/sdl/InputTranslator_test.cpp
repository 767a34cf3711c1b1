// SDL's events as the host's input: keys, the pointer through the letterbox, touches, and the
// window's pause, resume, fullscreen and quit.

#include <gtest/gtest.h>

#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/sdl/InputTranslator.hpp"
#include "host/sdl/KeyMap.hpp"
#include "support/TempFolder.hpp"

namespace {

using host::InputEvent;
using host::Key;
using host::Vec2;
using host::sdl::InputTranslator;
using host::sdl::KeyMap;
using host::sdl::Letterbox;
using host::sdl::WindowAction;

// These tests feed hand-built SDL events to a translator and check two outputs: the events it
// queues on a host input, and the window action it returns to its caller. One fixture fixes the
// window geometry, builds zeroed events and collects the queue. A second one, built on it, sends
// the same translator's events into a real host with two buttons, so a click shows that positions
// and focus survive the whole path. Key translation is also checked alone, as a table in which
// both enter keys give one host key, and a letter or an unlisted function key gives Unknown.
TEST(KeyMap, TheKeysThePlayerUses) {
    const std::vector<std::pair<SDL_Keycode, Key>> table{{SDLK_UP, Key::Up},          {SDLK_DOWN, Key::Down},
                                                         {SDLK_LEFT, Key::Left},      {SDLK_RIGHT, Key::Right},
                                                         {SDLK_TAB, Key::Tab},        {SDLK_RETURN, Key::Enter},
                                                         {SDLK_KP_ENTER, Key::Enter}, {SDLK_SPACE, Key::Space},
                                                         {SDLK_ESCAPE, Key::Escape},  {SDLK_BACKSPACE, Key::Backspace},
                                                         {SDLK_DELETE, Key::Delete},  {SDLK_HOME, Key::Home},
                                                         {SDLK_END, Key::End},        {SDLK_F1, Key::F1},
                                                         {SDLK_F11, Key::F11},        {SDLK_a, Key::Unknown},
                                                         {SDLK_F2, Key::Unknown}};
    for (const auto& [sdl, key] : table) EXPECT_EQ(KeyMap::fromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

class InputTranslatorTest : public ::testing::Test {
protected:
    // A 1000x1000 window on a doubled display: 2000x2000 pixels, the canvas 2000x1125 in the middle.
    void SetUp() override {
        // The letterbox is in pixels, the size after it in window units, and the 2 is pixels per
        // unit. The canvas is 1280x720, so the scale is 2000 / 1280 = 1.5625 and the bars above
        // and below are (2000 - 1125) / 2 = 437.5 pixels high.
        translator.setGeometry(Letterbox(2000, 2000, host::Host::kCanvasWidth, host::Host::kCanvasHeight), {1000, 1000},
                               2);
    }
    WindowAction send(const SDL_Event& e) { return translator.translate(e, input); }
    WindowAction windowEvent(SDL_WindowEventID id) {
        // Zeroing the event matters: the fields a test leaves alone, such as the mouse's device
        // id, then hold 0 and not stray values.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return send(e);
    }
    WindowAction key(Uint32 type, SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return send(e);
    }
    // Hands over the queued events in the order they were sent. Tests that use it call it once,
    // after their last send.
    std::vector<InputEvent> events() { return input.beginFrame(); }

    InputTranslator translator;
    host::Input input;
};

TEST_F(InputTranslatorTest, TheMouseLandsOnTheCanvasThroughTheLetterbox) {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // In pixels this is (1000, 1000), so x is 1000 / 1.5625 = 640 and y is (1000 - 437.5) / 1.5625
    // = 360.
    down.button.x = 500;  // the window's middle
    down.button.y = 500;
    send(down);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 0;
    move.motion.y = 219;  // the canvas's top edge: (2000 - 1125) / 2 pixels, halved
    send(move);
    // Same place as the left press, so only the button can be the reason that nothing is queued
    // for it.
    SDL_Event right = down;
    right.button.button = SDL_BUTTON_RIGHT;
    send(right);

    const auto got = events();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_NEAR(got[0].position.x, 640, 1e-3);
    EXPECT_NEAR(got[0].position.y, 360, 1e-3);
    EXPECT_EQ(got[1].kind, InputEvent::Kind::PointerMove);
    EXPECT_NEAR(got[1].position.x, 0, 1e-3);
    // Mouse positions are whole window units, so the edge is missed by half a pixel: (438 - 437.5)
    // / 1.5625 = 0.32.
    EXPECT_NEAR(got[1].position.y, 0.32f, 1e-2);
}

TEST_F(InputTranslatorTest, ATouchCountsOnceAndOnlyTheFirstFingerPoints) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    // Finger positions are fractions of the window, not units: 0.5 of 1000 is 500, the same middle
    // as in the mouse test.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    send(finger);
    SDL_Event made{};  // the mouse press SDL makes up from the same touch
    made.type = SDL_MOUSEBUTTONDOWN;
    made.button.which = SDL_TOUCH_MOUSEID;
    made.button.button = SDL_BUTTON_LEFT;
    send(made);
    // Comes down while finger 7 is still held, so it must queue nothing.
    SDL_Event second = finger;
    second.tfinger.fingerId = 8;
    send(second);
    SDL_Event up = finger;
    up.type = SDL_FINGERUP;
    send(up);

    std::vector<InputEvent::Kind> kinds;
    for (const auto& e : events()) {
        kinds.push_back(e.kind);
        EXPECT_NEAR(e.position.x, 640, 1e-3);
        EXPECT_NEAR(e.position.y, 360, 1e-3);
    }
    // One touch gives a move before its press, so the pointer is already in place when the press
    // arrives. Neither the made-up mouse press nor finger 8 adds an entry.
    EXPECT_EQ(kinds,
              (std::vector{InputEvent::Kind::PointerMove, InputEvent::Kind::PointerDown, InputEvent::Kind::PointerUp}));
}

TEST_F(InputTranslatorTest, KeysAndTypedTextReachTheHost) {
    key(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT);
    key(SDL_KEYUP, SDLK_TAB);
    key(SDL_KEYDOWN, SDLK_a);  // typed letters come as text, not keys
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "ñ", sizeof(text.text.text));
    send(text);

    const auto got = events();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(got[0].key, Key::Tab);
    EXPECT_TRUE(got[0].shift);
    EXPECT_EQ(got[1].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(got[2].kind, InputEvent::Kind::Text);
    EXPECT_EQ(got[2].text, "ñ");
}

TEST_F(InputTranslatorTest, F11TogglesFullscreenOncePerPress) {
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_F11), WindowAction::ToggleFullscreen);
    EXPECT_EQ(key(SDL_KEYDOWN, SDLK_F11, 0, 1), WindowAction::None) << "a held key repeats";
    EXPECT_EQ(key(SDL_KEYUP, SDLK_F11), WindowAction::None);
}

// The game runs only while the window is both focused and not minimised. An action is returned
// when that combined state changes, not for each window event, so losing focus and then minimising
// gives one Pause, and restoring without focus gives no Resume.
TEST_F(InputTranslatorTest, MinimisingOrLeavingPausesAndEveryPauseHasOneResume) {
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowAction::None) << "focused from the start";
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowAction::Pause);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowAction::None) << "already paused";
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_RESTORED), WindowAction::None) << "still not focused";
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowAction::Resume);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowAction::Pause);
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_RESTORED), WindowAction::Resume);
    EXPECT_FALSE(translator.paused());
    EXPECT_EQ(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), WindowAction::Resized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit), WindowAction::Quit);
}

}  // namespace

namespace {

// The whole way in: SDL's events through the translator into the host, whose event system
// moves the focus and presses buttons, as keyboard players and mouse players do.
class SdlInputReachesWidgets : public InputTranslatorTest {
protected:
    // The buttons are centred at x 400 and 880, and each click appends its button's name. One
    // frame runs here, before any test delivers input. The translator's geometry is set later, in
    // SetUp, which runs after this constructor but before the test body.
    SdlInputReachesWidgets() : data("sdl-input"), h(host::HostOptions{.dataFolder = data.path(), .echoLog = false}) {
        for (const char* name : {"Left", "Right"}) {
            host::Element& e = h.createElement(name);
            e.setLocalPosition({name[0] == 'L' ? 400.0f : 880.0f, 360});
            e.setSize({200, 100});
            e.add<host::Image>();
            e.add<host::Button>().onClick.join(this, [this, name] { clicks.push_back(name); });
        }
        h.step(1.0f / 60.0f);
    }
    // Uses the host's own input in place of the fixture's, and drops the returned window action,
    // which these tests do not look at.
    void deliver(const SDL_Event& e) { translator.translate(e, h.input()); }
    void frame() { h.step(1.0f / 60.0f); }

    // Must stay declared before the host: members are built in this order, and the host's options
    // read the folder's path.
    testsupport::TempFolder data;
    host::Host h;
    std::vector<std::string> clicks;
};

TEST_F(SdlInputReachesWidgets, TabAndEnterPressTheFocusedButton) {
    // Each key gets a frame of its own: the first moves the focus to the left button, the second
    // presses what is focused by then.
    for (const SDL_Keycode k : {SDLK_TAB, SDLK_RETURN}) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = k;
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        deliver(down);
        deliver(up);
        frame();
    }
    EXPECT_EQ(clicks, std::vector<std::string>{"Left"});
}

TEST_F(SdlInputReachesWidgets, AMouseClickInTheWindowPressesTheButtonUnderIt) {
    // The right button's middle, (880, 360) on the canvas, is (1375, 1000) pixels on the
    // doubled display: (687.5, 500) in window units.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    // The half unit is rounded up, which lands at 688 * 2 / 1.5625 = 880.64 on the canvas, well
    // inside a button 200 wide.
    down.button.x = 688;
    down.button.y = 500;
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    // Press and release both arrive before the frame runs, and must still count as one click.
    deliver(down);
    deliver(up);
    frame();
    EXPECT_EQ(clicks, std::vector<std::string>{"Right"});
}

}  // namespace
