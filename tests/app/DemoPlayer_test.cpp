// The built-in player plays a whole game through the screens, on the headless host's clock.

#include "app/DemoPlayer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GameScenes.hpp"

namespace {

using DemoPlayer = testsupport::GameTest;

TEST_F(DemoPlayer, PlaysFromTheIntroToTheGameOverAndKeepsEveryLevelsProgress) {
    host::headless::HeadlessHost headless{host::HostOptions{.seed = 3u, .echoLog = false}};
    host::Host& h = headless.host();
    int owner = 0;
    std::vector<std::string> saves;
    h.log().onLine.join(&owner, [&saves](host::LogLevel, const std::string& text) {
        if (text.starts_with("BestScore to DB: ")) saves.push_back(text);
    });

    GameScenes::Start(h);
    ::DemoPlayer& demo = ::DemoPlayer::Start(h);
    ASSERT_TRUE(headless.advanceUntil([&h] { return h.quitRequested(); }, 3600)) << "the game never ended";
    h.quit();

    EXPECT_TRUE(demo.gameOverSeen);
    const GameManager* game = h.findByName("GameManager")->get<GameManager>();
    EXPECT_GE(game->level, 7);
    EXPECT_GE(demo.ordersServed, 3 * (game->level - 1));
    EXPECT_EQ(game->wrongOrderBySession, 0);
    // One save at every completed level.
    EXPECT_GE(saves.size(), static_cast<std::size_t>(game->level - 1));
    EXPECT_TRUE(h.log().contains("Demo: game over after"));

    const std::filesystem::path data = h.files().dataPath();
    EXPECT_TRUE(std::filesystem::exists(data / "gameSave_0.db"));
    EXPECT_TRUE(std::filesystem::exists(data / "sessionsCache_0.db"));
    h.log().onLine.leaveAll(&owner);
}

}  // namespace
