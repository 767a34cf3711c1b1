#pragma once
// A child without a mouse on the headless host: Tab to what to press, Enter to press it, → and
// ← for the sliders, Escape to pause; never the Up Arrow, which opens the companion's console.
// Every step it takes can be checked for the focus ring around the focused control.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/support/FocusRingCheck.hpp"
#include "game/support/WaitingCustomer.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Host.hpp"
#include "host/Input.hpp"
#include "host/Widget.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace testsupport {

class KeyboardPlayer {
public:
    explicit KeyboardPlayer(host::headless::HeadlessHost& headless) : headless_(headless) {}

    const host::Widget* focusedWidget() const { return host().eventSystem().selected(); }
    const host::Element* focused() const {
        const host::Widget* w = focusedWidget();
        return w ? &w->element() : nullptr;
    }
    std::string focusedName() const { return focused() ? focused()->name() : std::string(); }
    ::testing::AssertionResult ringOnFocus() const { return testsupport::ringOnFocus(host()); }

    void press(host::Key key) { headless_.pressKey(key); }

    // Tabs until the focus is on an element `wanted` accepts; false after a full round.
    bool tabTo(const std::function<bool(const host::Element&)>& wanted) {
        for (int i = 0; i < 40; ++i) {
            press(host::Key::Tab);
            if (const host::Element* e = focused(); e && wanted(*e)) return true;
        }
        return false;
    }
    bool tabToName(const std::string& name) {
        return tabTo([&name](const host::Element& e) { return e.name() == name; });
    }
    // The focus lands on `name` by itself (a control that leads on, a screen that changed).
    bool focusComesTo(const std::string& name, float seconds = 5) {
        return headless_.advanceUntil([&] { return focusedName() == name; }, seconds);
    }
    // Enter on `name`, reached by itself or with Tab, with the ring around it first.
    void pressOn(const std::string& name) {
        if (focusedName() != name) {
            ASSERT_TRUE(tabToName(name)) << "no Tab reaches " << name;
        }
        ASSERT_TRUE(ringOnFocus()) << name;
        press(host::Key::Enter);
    }

    // Serves a waiting customer of the level right: the customer, the cloud's button, each
    // slider stepped with → to the ordered amount, send; the ring on every control it works.
    void serveRight() {
        ASSERT_TRUE(headless_.advanceUntil([this] { return testsupport::waitingCustomer(host()) >= 0; }, 15));
        const std::string tag = "buttonC" + std::to_string(testsupport::waitingCustomer(host()));
        ASSERT_TRUE(tabTo([&tag](const host::Element& e) { return e.tag() == tag; }));
        ASSERT_TRUE(ringOnFocus()) << tag;
        press(host::Key::Enter);
        ASSERT_TRUE(focusComesTo("AttendButton")) << "the cloud's button takes the focus as it opens";
        ASSERT_NO_FATAL_FAILURE(pressOn("AttendButton"));
        ASSERT_TRUE(focusComesTo("Slider0")) << "the first slider takes it as the sliders open";
        const std::vector<float> order = GameManager::order;
        for (std::size_t j = 0; j < order.size(); ++j) {
            const std::string slider = "Slider" + std::to_string(j);
            if (focusedName() != slider) {
                ASSERT_TRUE(tabToName(slider));
            }
            ASSERT_TRUE(ringOnFocus()) << slider;
            // Each press snaps to the slider's grid.
            for (int step = 0; step < 12 && std::abs(GameManager::values[j] - order[j]) > 1e-6f; ++step) {
                press(host::Key::Right);
                ASSERT_TRUE(ringOnFocus()) << slider;
            }
            ASSERT_FLOAT_EQ(GameManager::values[j], order[j]) << slider;
        }
        ASSERT_NO_FATAL_FAILURE(pressOn("SendButton"));
    }

    // Through the tutorial until `done`: the focus comes by itself to each control the tutorial
    // leads on with, ringed; Enter presses it, and the arrows set the amount it asks for.
    void walkTutorial(const std::function<bool()>& done) {
        const auto leadsOn = [this] {
            const host::Widget* w = focusedWidget();
            return w && w->isInteractable() && w->focusOnAppear();
        };
        using Wait = GamePlayTutorial::Wait;
        const auto waiting = [] {
            return GamePlayTutorial::instance ? GamePlayTutorial::instance->Waiting() : Wait::nextButton;
        };
        int presses = 0;
        for (; presses < 30 && !done(); ++presses) {
            ASSERT_TRUE(headless_.advanceUntil(leadsOn, 5.0f)) << "nothing to press after " << presses << " presses";
            ASSERT_TRUE(ringOnFocus()) << "press " << presses;
            if (waiting() == Wait::slider) {
                ASSERT_EQ(focusedName(), "Slider2");
                for (int step = 0; step < 8 && waiting() == Wait::slider; ++step) {
                    press(host::Key::Right);
                    headless_.frame();
                }
                ASSERT_NE(waiting(), Wait::slider) << "the arrows never set the asked amount";
            } else {
                press(host::Key::Enter);
            }
            headless_.frame();
        }
        ASSERT_TRUE(done()) << "after " << presses << " presses";
    }

private:
    host::Host& host() const { return headless_.host(); }

    host::headless::HeadlessHost& headless_;
};

}  // namespace testsupport
