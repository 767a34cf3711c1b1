// A scene loader moves on only once the companion's start-up has ended.

#include "game/flow/NextSceneLoader.hpp"

#include <gtest/gtest.h>

#include "companion/managers/ZemApp.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;

// The companion's readiness is a static flag, so it is cleared before and after each test to keep
// one test from starting the next one's loader.
class NextSceneLoaderTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        ZemApp::_isInitialized = false;
        h.registerScene(0, "Loader", [](host::Host& building) {
            building.createElement("Loader").add<NextSceneLoader>().nextSceneIndex = 2;
        });
        h.registerScene(2, "Next", [](host::Host& building) { building.createElement("Next"); });
    }
    void TearDown() override { ZemApp::_isInitialized = false; }

    // Must stay declared before h, which is bound to its host.
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& h = headless.host();
};

TEST_F(NextSceneLoaderTest, WaitsForTheCompanionThenLoadsItsSceneOnce) {
    h.loadScene(0);
    headless.advance(3.0f);
    EXPECT_EQ(h.activeSceneIndex(), 0);
    int loads = 0;
    // Joined after the loader's own scene is up, so that load is not counted.
    h.sceneLoaded.join(this, [&](int, int) { ++loads; });
    ZemApp::_isInitialized = true;
    headless.frame();
    EXPECT_EQ(h.activeSceneIndex(), 2);
    // Gives a loader that repeats itself time to be caught.
    headless.advance(1.0f);
    EXPECT_EQ(loads, 1);
    // The handler refers to the local counter and must leave before the counter goes out of scope.
    h.sceneLoaded.leaveAll(this);
}

TEST_F(NextSceneLoaderTest, AnInitializedCompanionLoadsOnTheFirstFrame) {
    ZemApp::_isInitialized = true;
    h.loadScene(0);
    headless.frame();
    EXPECT_EQ(h.activeSceneIndex(), 2);
}

}  // namespace
