#include "scenes/GamePrefabs.hpp"

#include <gtest/gtest.h>

#include "game/support/GameState.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

// The paths the game's components instantiate by name.
using GamePrefabs = testsupport::GameTest;

TEST_F(GamePrefabs, EveryTemplateTheGameCreatesIsRegistered) {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    ::GamePrefabs::Register(headless.host());
    for (const char* path :
         {"Prefabs/LevelManager", "Prefabs/Cloud_3Flavors", "Prefabs/Cloud_4Flavors", "Prefabs/3Sliders",
          "Prefabs/4Sliders", "Prefabs/3Dispatchers", "Prefabs/4Dispatchers", "Prefabs/Time", "Prefabs/Customer0",
          "Prefabs/Customer1", "Prefabs/Customer2", "Prefabs/Customer3", "Prefabs/Star", "Prefabs/GameOver"})
        EXPECT_TRUE(headless.host().hasTemplate(path)) << path;
}

}  // namespace
