/*
 * Drives a button with real pointer events on a headless host and checks how its scale follows the
 * press. The fixture puts the button inside a panel with a canvas group, so a test can block it
 * through either one or hide it with the panel. Each pointer event is pushed into the input queue
 * and takes effect in the frame run right after it. Scales are then read frame by frame or after
 * enough time for the animation to end.
 */
#include "companion/ui/ButtonScale.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "companion/support/CompanionState.hpp"
#include "host/Button.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Input.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::ButtonScale;

constexpr float kFrame = host::headless::HeadlessHost::kFrameTime;

// The expected easing curve, running from 0 to 1 with a flat start and end; at x = 0.5 it gives
// 0.25 * 2 = 0.5.
float smoothstep(float x) { return x * x * (3 - 2 * x); }

struct ButtonScaleTest : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    host::Element& panel = h.createElement("Panel");
    host::CanvasGroup& group = panel.add<host::CanvasGroup>();
    host::Element& e = panel.addChild("Login");
    // Members are built in declaration order: makeButton needs e, and the scaler is added only
    // once the button is on the element.
    host::Button& button = makeButton();
    ButtonScale& scaler = e.add<ButtonScale>();

    host::Button& makeButton() {
        e.setLocalPosition({640, 360});
        e.setSize({200, 80});
        e.add<host::Image>();
        return e.add<host::Button>();
    }
    void pointer(host::InputEvent::Kind kind) {
        // The position is the button's own, so the event lands on it.
        h.input().push(host::InputEvent{.kind = kind, .position = {640, 360}});
        headless.frame();
    }
    void press() { pointer(host::InputEvent::Kind::PointerDown); }
    void release() { pointer(host::InputEvent::Kind::PointerUp); }
    float scale() const { return e.localScale().x; }
};

TEST_F(ButtonScaleTest, GrowsWhilePressedAndSettlesBackOnRelease) {
    headless.frame();
    press();  // started in the input step, so the press frame's task pass already moves it
    std::vector<float> seen;
    for (int i = 0; i < 9; ++i) {
        headless.frame();
        seen.push_back(scale());
    }
    // The press frame already counts as one step and the first loop frame as another, so seen[k]
    // is k + 2 frames into the growth. Halfway through the 0.125 s the expected scale is 1 + 0.125
    // * 0.5 = 1.0625. The small margin keeps the frame that reaches the end out of the curve
    // check.
    for (std::size_t k = 0; static_cast<float>(k + 2) * kFrame < 0.125f - 1e-4f; ++k)
        EXPECT_NEAR(seen[k], 1 + 0.125f * smoothstep(static_cast<float>(k + 2) * kFrame / 0.125f), 1e-4f) << k;
    EXPECT_EQ(e.localScale(), scaler.to);

    release();
    headless.advance(0.2f);
    EXPECT_EQ(e.localScale(), scaler.from);
}

TEST_F(ButtonScaleTest, AReleaseDuringTheGrowthShrinksFromWhereverItIs) {
    headless.frame();
    press();
    headless.advance(3 * kFrame);
    const float reached = scale();
    // Both asserts make sure the release really falls in the middle of the growth; otherwise the
    // checks below would prove nothing.
    ASSERT_GT(reached, 1.0f);
    ASSERT_LT(reached, 1.125f);
    release();
    std::vector<float> seen;
    for (int i = 0; i < 9; ++i) {
        headless.frame();
        seen.push_back(scale());
    }
    // Equal neighbours are allowed because the scale stays put once it is back at rest.
    for (std::size_t k = 1; k < seen.size(); ++k) EXPECT_LE(seen[k], seen[k - 1]);
    EXPECT_LE(seen.front(), reached);
    EXPECT_EQ(e.localScale(), scaler.from);
}

TEST_F(ButtonScaleTest, APressOnANonInteractableButtonDoesNotScaleIt) {
    struct Case {
        const char* why;
        bool buttonOn, groupOn;
    };
    for (const Case c : {Case{"button", false, true}, Case{"canvas group", true, false}}) {
        // Both flags are set on every pass, so the second case turns the button back on and only
        // the canvas group blocks it.
        button.setInteractable(c.buttonOn);
        group.setInteractable(c.groupOn);
        headless.frame();
        press();
        headless.advance(0.2f);
        EXPECT_EQ(e.localScale(), scaler.from) << c.why;
        release();
        headless.advance(0.2f);
        EXPECT_EQ(e.localScale(), scaler.from) << c.why;
    }
}

TEST_F(ButtonScaleTest, ItNeverStaysEnlarged) {
    // Blocked while held (the message box came up): the release still brings it back.
    headless.frame();
    press();
    headless.advance(0.2f);
    group.setInteractable(false);
    release();
    headless.advance(0.2f);
    EXPECT_EQ(e.localScale(), scaler.from);

    // Hidden mid-animation (its panel closed on the click): it comes back at rest.
    group.setInteractable(true);
    press();
    headless.advance(0.2f);
    release();
    // The release has had only its own frame, so the panel disappears while the button is still
    // shrinking.
    panel.setActive(false);
    headless.frame();
    panel.setActive(true);
    headless.frame();
    EXPECT_EQ(e.localScale(), scaler.from);
}

}  // namespace
