// A child without a mouse plays with the keyboard alone: Tab to what to press, Enter to press
// it, → and ← to set each slider a step of its grid at a time, Escape to pause and go on; never
// the Up Arrow, which opens the companion's console. The focus ring is drawn on the focused
// control at every step.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "game/support/FocusRingCheck.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Input.hpp"
#include "host/Slider.hpp"
#include "host/Widget.hpp"

namespace {

using host::Key;

class KeyboardPlay : public gametest::LevelScenario {
protected:
    const host::Element* focused() {
        const host::Widget* w = host.eventSystem().selected();
        return w ? &w->element() : nullptr;
    }
    // Tabs until the focus is on an element `wanted` accepts; false after a full round.
    bool tabTo(const std::function<bool(const host::Element&)>& wanted) {
        for (int i = 0; i < 40; ++i) {
            headless.pressKey(Key::Tab);
            if (const host::Element* e = focused(); e && wanted(*e)) return true;
        }
        return false;
    }
    bool tabToName(const std::string& name) {
        return tabTo([&name](const host::Element& e) { return e.name() == name; });
    }
    // The focus lands on `name` by itself (a control that leads on, a screen that changed).
    bool focusComesTo(const std::string& name) {
        return headless.advanceUntil(
            [&] {
                const host::Element* e = focused();
                return e && e->name() == name;
            },
            5);
    }
    ::testing::AssertionResult ringOnFocus() { return testsupport::ringOnFocus(host); }
};

TEST_F(KeyboardPlay, AnOrderServedWithTabEnterAndTheArrowsIsRight) {
    open();
    ASSERT_TRUE(waitForCustomer());
    int wrong = 0;
    int owner = 0;
    GameManager::WrongOrder.join(&owner, [&wrong] { ++wrong; });

    const std::string tag = "buttonC" + std::to_string(waitingCustomer());
    ASSERT_TRUE(tabTo([&tag](const host::Element& e) { return e.tag() == tag; }));
    headless.pressKey(Key::Enter);
    headless.frame();
    ASSERT_TRUE(tabToName("AttendButton"));
    headless.pressKey(Key::Enter);
    headless.frame();
    ASSERT_NE(host.findByTag("Sliders"), nullptr);

    const std::vector<float> order = GameManager::order;
    for (std::size_t j = 0; j < order.size(); ++j) {
        ASSERT_TRUE(tabToName("Slider" + std::to_string(j)));
        // Right until the slider's amount is the ordered one (each step snaps to the grid).
        for (int step = 0; step < 12 && std::abs(GameManager::values[j] - order[j]) > 1e-6f; ++step)
            headless.pressKey(Key::Right);
        EXPECT_FLOAT_EQ(GameManager::values[j], order[j]) << "slider " << j;
    }
    ASSERT_TRUE(tabToName("SendButton"));
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(headless.advanceUntil([this] { return !screen().dispatching && shown("Bar"); }, 40));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(game->correctOrderByLevel, 1);
    GameManager::WrongOrder.leaveAll(&owner);
}

TEST_F(KeyboardPlay, TheFocusLeadsThroughAnOrderWithItsRingAndTheSlidersStepTheirGrid) {
    open();
    ASSERT_TRUE(waitForCustomer());
    const std::string tag = "buttonC" + std::to_string(waitingCustomer());
    ASSERT_TRUE(tabTo([&tag](const host::Element& e) { return e.tag() == tag; }));
    EXPECT_TRUE(ringOnFocus());
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(focusComesTo("AttendButton")) << "the cloud's button takes the focus as it opens";
    EXPECT_TRUE(ringOnFocus());
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(focusComesTo("Slider0")) << "the first slider takes it as the sliders open";
    EXPECT_TRUE(ringOnFocus());

    const std::vector<float> order = GameManager::order;
    for (std::size_t j = 0; j < order.size(); ++j) {
        if (j > 0) {
            ASSERT_TRUE(tabToName("Slider" + std::to_string(j)));
        }
        EXPECT_TRUE(ringOnFocus());
        // Each press is one step of the slider's grid: eighths, or sixths for thirds.
        float step = 0;
        for (int press = 0; press < 12 && GameManager::values[j] < order[j] - 1e-6f; ++press) {
            const float before = GameManager::values[j];
            headless.pressKey(Key::Right);
            const float moved = GameManager::values[j] - before;
            if (step == 0) step = moved;
            EXPECT_NEAR(moved, step, 1e-5f) << "slider " << j << " press " << press;
            EXPECT_TRUE(ringOnFocus());
        }
        EXPECT_TRUE(std::abs(step - 0.125f) < 1e-5f || std::abs(step - 1.0f / 6) < 1e-5f || order[j] == 0)
            << "slider " << j << " steps " << step;
        headless.pressKey(Key::Right);
        headless.pressKey(Key::Left);
        EXPECT_FLOAT_EQ(GameManager::values[j], order[j]) << "slider " << j;
    }
    ASSERT_TRUE(tabToName("SendButton"));
    EXPECT_TRUE(ringOnFocus());
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(headless.advanceUntil([this] { return !screen().dispatching && shown("Bar"); }, 40));
    EXPECT_EQ(game->correctOrderByLevel, 1);
}

TEST_F(KeyboardPlay, EscapePausesTheLevelAndEscapeAgainGoesOn) {
    open();
    ASSERT_TRUE(waitForCustomer());
    headless.pressKey(Key::Tab);
    headless.pressKey(Key::Escape);
    host::Element* pauseScreen = host.findByName("PauseScreen");
    ASSERT_TRUE(pauseScreen && pauseScreen->activeInHierarchy()) << "Escape pauses";
    ASSERT_TRUE(focusComesTo("ResumeButton")) << "the focus goes into the pause menu";
    EXPECT_TRUE(ringOnFocus());
    headless.pressKey(Key::Escape);
    EXPECT_FALSE(pauseScreen->activeInHierarchy()) << "Escape closes the pause menu";
    // The countdown back into the level, then the level goes on: a customer can be served.
    ASSERT_TRUE(headless.advanceUntil([this] { return waitingCustomer() >= 0 && shown("pauseButton"); }, 15));
    ASSERT_TRUE(tabTo([](const host::Element& e) { return e.tag().starts_with("buttonC"); }));
    headless.pressKey(Key::Enter);
    EXPECT_TRUE(focusComesTo("AttendButton"));
}

}  // namespace
