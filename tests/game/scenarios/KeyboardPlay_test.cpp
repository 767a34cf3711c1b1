// A child without a mouse plays an order with the keyboard alone: Tab to what to press, Enter
// to press it, the arrows to set each slider.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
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

}  // namespace
