/*
 * Checks the companion's shared UI object on a headless host: its start, its turning busy icon and
 * its fading background. Each test calls build() to make a fresh scene, because the event-system
 * switch has to be set before the component initializes. The tests then call the public methods
 * and advance the host's time, reading the results from the icon, the dimmer image and the log.
 */
#include "companion/ui/ZemAppUI.hpp"

#include <gtest/gtest.h>

#include "companion/support/CompanionState.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::ZemAppUI;

struct ZemAppUITest : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
    host::Element* icon = nullptr;
    host::Image* dimmer = nullptr;

    // As the companion's template builds it: scene data first, then the hooks.
    ZemAppUI& build(bool activeEventSystem = true) {
        host::Host::BuildScope scope(h);
        host::Element& root = h.createElement("ZemAppUI");
        icon = &root.addChild("AccessIcon");
        host::Element& veil = root.addChild("Dimmer");
        veil.setSize({1280, 720});
        dimmer = &veil.add<host::Image>();
        // The dimmer starts switched off, so a test can see that starting a fade switches it on.
        veil.setActive(false);
        auto& ui = root.add<ZemAppUI>();
        ui.accessIcon = icon;
        ui.backdroundDimmer = dimmer;
        ui.activeEventSystem = activeEventSystem;
        return ui;
    }
};

TEST_F(ZemAppUITest, InitHidesTheBusyIconAndTakesTheHostsDispatcher) {
    ZemAppUI& ui = build();
    EXPECT_EQ(ZemAppUI::Instance(), &ui);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(ui.eventSystem(), &h.eventSystem());
    EXPECT_FALSE(h.log().contains("Zemapp Event system disabled"));
}

TEST_F(ZemAppUITest, WithTheDispatcherSwitchedOffItWarnsAndTakesNone) {
    ZemAppUI& ui = build(false);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(ui.eventSystem(), nullptr);
    EXPECT_TRUE(h.log().contains(
        "Zemapp Event system disabled, be sure that scenes in the game has event system for correct functionality"));
}

TEST_F(ZemAppUITest, TheBusyIconShowsOnDemandAndTurnsOnlyWhileShown) {
    ZemAppUI& ui = build();
    headless.frame();
    ui.SetAccessIconEnabled(true);
    EXPECT_TRUE(icon->activeSelf());
    const float from = icon->localRotation();
    headless.advance(0.5f);
    // Half a second turns the icon by 50, a rate of 100 a second; the tolerance absorbs the
    // rounding to whole frames.
    EXPECT_NEAR(icon->localRotation() - from, 50.0f, 2.0f);

    ui.SetAccessIconEnabled(false);
    EXPECT_FALSE(icon->activeSelf());
    const float stopped = icon->localRotation();
    headless.advance(0.5f);
    // Exact equality is right here: a hidden icon must not turn at all.
    EXPECT_EQ(icon->localRotation(), stopped);
}

TEST_F(ZemAppUITest, TheDimmerFadesLinearlyAndOnlyFadingOutHidesIt) {
    ZemAppUI& ui = build();
    headless.frame();
    struct Case {
        void (ZemAppUI::*fade)();
        float from, to;
        bool activeAfter;
    };
    // The cases share one object and run in this order, as the fade out starts from the 0.75 that
    // the fade in leaves behind.
    for (const Case c : {Case{&ZemAppUI::EnableBackgroundDimmer, 0.0f, 0.75f, true},
                         Case{&ZemAppUI::DisableBackgroundDimmer, 0.75f, 0.0f, false}}) {
        (ui.*c.fade)();
        EXPECT_TRUE(dimmer->element().activeSelf());
        EXPECT_FLOAT_EQ(dimmer->color().a, c.from);
        EXPECT_EQ(dimmer->color().r + dimmer->color().g + dimmer->color().b, 0.0f);
        headless.advance(0.25f);
        // Half of a half-second fade: 0.375 in both directions, which a curve that is not linear
        // would miss.
        EXPECT_NEAR(dimmer->color().a, (c.from + c.to) / 2, 0.03f);
        // Brings the total to 0.55 s, just past the end of the fade.
        headless.advance(0.3f);
        EXPECT_NEAR(dimmer->color().a, c.to, 0.03f);
        EXPECT_EQ(dimmer->element().activeSelf(), c.activeAfter) << c.to;
        // Looks once more later on, so that a delayed switch of the element would be noticed.
        headless.advance(0.5f);
        EXPECT_EQ(dimmer->element().activeSelf(), c.activeAfter) << c.to;
    }
}

}  // namespace
