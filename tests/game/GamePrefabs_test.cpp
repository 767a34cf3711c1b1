#include "scenes/GamePrefabs.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/support/GameState.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using GamePrefabs = testsupport::GameTest;

// The game's templates are those its components instantiate by name, no more and no fewer: a
// new template is added to this list on purpose.
TEST_F(GamePrefabs, EveryTemplateTheGameCreatesIsRegisteredAndNoOtherIs) {
    const std::set<std::string> createdByTheGame{
        "Prefabs/LevelManager", "Prefabs/Cloud_3Flavors", "Prefabs/Cloud_4Flavors", "Prefabs/3Sliders",
        "Prefabs/4Sliders",     "Prefabs/3Dispatchers",   "Prefabs/4Dispatchers",   "Prefabs/Time",
        "Prefabs/Customer0",    "Prefabs/Customer1",      "Prefabs/Customer2",      "Prefabs/Customer3",
        "Prefabs/Star",         "Prefabs/GameOver"};
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    ::GamePrefabs::Register(headless.host());
    for (const std::string& path : createdByTheGame) EXPECT_TRUE(headless.host().hasTemplate(path)) << path;
    for (const std::string& path : headless.host().templatePaths())
        EXPECT_TRUE(createdByTheGame.contains(path)) << path << " is registered but nothing creates it";
}

}  // namespace
