// The table played and the player's record on the "GameManager" element, as the game's
// components reach them.

#include "game/core/LevelProgress.hpp"

#include <gtest/gtest.h>

#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GamePrefabs.hpp"
#include "scenes/parts/GameManagerElement.hpp"

namespace {

// The host reference is bound to headless, so headless must be declared first. The two component
// pointers do not own anything; they point into the element that the host holds.
class LevelProgressTest : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    GameManager* game = nullptr;
    LevelProgress* progress = nullptr;

    void SetUp() override {
        // The prefabs are registered before the element is built, and one frame is run, so each
        // test begins between the first and second frame.
        GamePrefabs::Register(host);
        host::Element& e = GameManagerElement::Build(host);
        game = e.get<GameManager>();
        progress = e.get<LevelProgress>();
        headless.frame();
    }
};

TEST_F(LevelProgressTest, TheTableIsReadInTheSecondFrameWithItsStarBonus) {
    // The fixture ran the first frame.
    EXPECT_TRUE(game->starRating.empty()) << "the first frame does not wait for the table";
    headless.frame();
    EXPECT_EQ(game->starRating.size(), 4u) << "read in the second frame, unasked";
    ASSERT_NE(progress->Played().table, std::nullopt);
    EXPECT_EQ(game->starRating, progress->Played().table->starRating);
}

TEST_F(LevelProgressTest, TheGameOverLeavesTheLastPlayableLevelToGoOnFrom) {
    // Finishing level 8 moves the record on to 9. The game over raised at level 9 has to bring it
    // back to 8, both in memory and in the file.
    for (int level = 1; level <= 8; ++level) progress->LevelDone(level, 3);
    game->level = 9;
    TimeController::impossibleLevel.raise();
    EXPECT_EQ(progress->Record().reached, 8);
    EXPECT_EQ(LevelRecord::Load(host.files(), "0").Of("standard").reached, 8) << "kept in the file";
}

TEST_F(LevelProgressTest, AnotherTableStartsANewGameWithItsStarBonus) {
    UIcontroller::gameStart.raise();  // a level scene made the catalogue
    headless.frame();
    ASSERT_NE(LevelManager::instance, nullptr);
    game->level = 4;
    game->score = 120;
    game->bestScore = 150;
    game->starsByLevel = 1;

    // Choosing the table already in play must change nothing, so level 4 stays. Only the second
    // choice resets the game.
    progress->Choose("standard");
    EXPECT_EQ(game->level, 4) << "the table played already";
    progress->Choose("mixed");
    EXPECT_EQ(game->level, 1);
    EXPECT_EQ(game->score, 0);
    // The best score outlasts the change of table, while level, score and stars start afresh.
    EXPECT_EQ(game->bestScore, 150);
    EXPECT_EQ(game->starsByLevel, 3);
    EXPECT_TRUE(game->generateRandom) << "the next level scene makes the catalogue of the new table";
    // No frame is run after Choose, so the old catalogue must be unregistered at once.
    EXPECT_EQ(LevelManager::instance, nullptr);
    EXPECT_EQ(game->starRating, progress->Played().table->starRating);
}

}  // namespace
