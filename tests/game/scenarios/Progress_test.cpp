// Progress that stays from one start to the next, and the level tables a teacher chooses: played
// through the menu and the level scene as a player and a teacher would.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "companion/managers/ZemSaveCache.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/LevelProgress.hpp"
#include "game/core/LevelRecord.hpp"
#include "game/core/LevelTables.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "host/Files.hpp"
#include "host/Image.hpp"
#include "host/Settings.hpp"
#include "scenes/menu/MenuScene.hpp"

// A record as a failure shows it: "reached 3, stars 3 2".
void PrintTo(const LevelRecord::Table& table, std::ostream* out) {
    *out << "reached " << table.reached << ", stars";
    // Each number brings its own leading space, so a table without stars simply ends after the
    // word "stars".
    for (const int s : table.stars) *out << " " << s;
}

namespace {

using Orvex::Framework::Managers::ZemSaveCache;

// Seeds the record file, opens the menu or a level on top of it, and reads back both the stored
// record and what the map draws. Anything a test prepares has to be in place before open() or
// openMenu().
class Progress : public gametest::LevelScenario {
protected:
    // What an earlier start left: the standard table's record of the default player.
    void recorded(const LevelRecord::Table& table) {
        // Levels count from 1 and the stars from index 0, so {3, {3, 2}} means level 3 is reached,
        // with 3 stars on level 1 and 2 on level 2.
        LevelRecord record;
        record.tables[std::string(LevelTables::kStandard)] = table;
        ASSERT_TRUE(record.Save(host.files(), "0"));
    }
    // Loaded from the files at each call, so the tests compare what was stored and not what the
    // game holds in memory.
    LevelRecord::Table record(std::string_view table = LevelTables::kStandard) {
        return LevelRecord::Load(host.files(), "0").Of(table);
    }
    void openMenu() {
        open(GameScenes::kMenuScene);
        headless.advance(1.0f);  // the menu's entrance
    }

    // What the map draws for a level: its badge and its stars, earned or not.
    struct Drawn {
        std::string badge;
        std::vector<std::string> stars;  // of the stars shown
    };
    // Nodes count from 0, so node 2 is level 3. A missing map or node gives an empty Drawn, which
    // fails the comparison of its badge instead of reading through a null pointer.
    Drawn drawn(int node) {
        const host::Element* map = host.findByName(MenuScene::kLevelMap);
        const host::Element* e = map ? map->find("MapLevel" + std::to_string(node)) : nullptr;
        if (!e) return {};
        Drawn d{e->find("Badge")->get<host::Image>()->sprite().name, {}};
        // Hidden stars are left out, while a star shown but not earned is kept under its own
        // sprite name. A level not yet played therefore gives an empty list, and one done with two
        // stars gives three names.
        for (int k = 0; k < LevelRecord::kMostStars; ++k)
            if (const host::Element* star = e->find("Star" + std::to_string(k)); star->activeSelf())
                d.stars.push_back(star->get<host::Image>()->sprite().name);
        return d;
    }
    static std::string tableFile(const std::filesystem::path& folder, const std::string& text) {
        const auto file = folder / "teachers-table.json";
        // The stream is a temporary: it is closed at the end of this statement, so the text is on
        // disk before the path is handed out.
        std::ofstream(file) << text;
        return file.string();
    }
};

const std::vector<std::string> kEarned3{LevelMap::kStar, LevelMap::kStar, LevelMap::kStar};
// Two stars still draw three: the lost one comes last, with the unearned sprite.
const std::vector<std::string> kEarned2{LevelMap::kStar, LevelMap::kStar, LevelMap::kNoStar};

TEST_F(Progress, EachCompletedLevelKeepsItsBestStarsAndTheNextLevelBesideTheCompanionsSave) {
    open();
    // The wrong order costs level 1 one of its three stars, and the restart does not give it back.
    serve(false);
    ASSERT_TRUE(headless.click("RestartButton"));
    playLevelRight();
    // Level 1 done with two stars, so level 2 is reached.
    EXPECT_EQ(record(), (LevelRecord::Table{2, {2}}));
    playLevelRight();
    // The second level adds its own entry and leaves the first one's two stars alone.
    EXPECT_EQ(record(), (LevelRecord::Table{3, {2, 3}}));
    // The companion's progress text keeps its form.
    ASSERT_TRUE(ZemSaveCache::gameSaveData());
    // The best score is taken from the game, so this checks the form of the text: only the score
    // and the language, with no trace of the stars or the level reached.
    EXPECT_EQ(ZemSaveCache::gameSaveData()->game_data,
              R"({"BestScore":)" + std::to_string(game->bestScore) + R"(,"SelectedLanguage":"English"})");
}

TEST_F(Progress, ASecondStartOffersToGoOnWithTheStarsOnTheMapAndGoingOnStartsThatLevelAtOnce) {
    // Written before the menu opens, as if an earlier start had left it.
    recorded({3, {3, 2}});
    openMenu();
    EXPECT_FALSE(headless.isVisible(MenuScene::kPlayButton));
    EXPECT_TRUE(headless.isVisible(MenuScene::kStartAgainButton));
    EXPECT_TRUE(headless.isVisible(MenuScene::kGoOnButton));
    EXPECT_TRUE(headless.isTextVisible("Go on"));
    EXPECT_TRUE(headless.isTextVisible("Level 3"));
    EXPECT_TRUE(headless.isTextVisible("Start again"));
    // Nodes 0 to 3 are levels 1 to 4: two done, the one to play next, and the first still locked.
    const Drawn first = drawn(0), second = drawn(1), third = drawn(2), fourth = drawn(3);
    EXPECT_EQ(first.badge, LevelMap::kDone);
    EXPECT_EQ(first.stars, kEarned3);
    EXPECT_EQ(second.badge, LevelMap::kDone);
    EXPECT_EQ(second.stars, kEarned2);
    EXPECT_EQ(third.badge, LevelMap::kNext);
    EXPECT_TRUE(third.stars.empty());
    EXPECT_EQ(fourth.badge, LevelMap::kLocked);
    EXPECT_TRUE(headless.isTextVisible("1") && headless.isTextVisible("7"));

    ASSERT_TRUE(headless.click(MenuScene::kGoOnButton));
    headless.frame();
    EXPECT_EQ(host.activeSceneIndex(), GameScenes::kLevelScene) << "no tutorial on the way";
    ASSERT_TRUE(waitForCustomer());
    EXPECT_TRUE(headless.isTextVisible("Level: 3"));
    EXPECT_EQ(game->level, 3);
    // The table is indexed from 0, so level 3 plays entry 2; game->level and currentLevel must
    // move together or the player would see one level's number and play another's bar.
    EXPECT_EQ(LevelManager::currentLevel, 2);
    EXPECT_EQ(LevelManager::n_machines, LevelManager::instance->level[2].NumberOfMachines);
    playLevelRight();
    // Going on adds to the record: the stars of levels 1 and 2 stay, level 3 gets its three and
    // level 4 is reached.
    EXPECT_EQ(record(), (LevelRecord::Table{4, {3, 2, 3}}));
}

TEST_F(Progress, StartAgainTakesTheTutorialFromLevelOneAndKeepsTheRecord) {
    recorded({3, {3, 2}});
    openMenu();
    ASSERT_TRUE(headless.click(MenuScene::kStartAgainButton));
    headless.frame();
    EXPECT_EQ(host.activeSceneIndex(), GameScenes::kTutorialScene);
    EXPECT_EQ(game->level, 1);
    // Only the running game returns to level 1; a record lost here would take the earned stars off
    // the map.
    EXPECT_EQ(record(), (LevelRecord::Table{3, {3, 2}}));
}

TEST_F(Progress, APlayerBackFromALevelGoesOnFromItWithTheStarsItHasLeft) {
    open();
    serve(false);
    ASSERT_TRUE(headless.click("RestartButton"));
    playLevelRight();
    serve(false);  // level 2 has lost a star
    ASSERT_TRUE(headless.click("RestartButton"));
    // The pause button comes with the attempt's clock, so it cannot be clicked before the
    // countdown is over.
    ASSERT_TRUE(waitForCustomer());
    ASSERT_TRUE(headless.click("pauseButton"));
    ASSERT_TRUE(headless.click("MenuButton"));
    ASSERT_TRUE(headless.advanceUntil([this] { return host.activeSceneIndex() == GameScenes::kMenuScene; }, 5));
    headless.advance(1.0f);
    EXPECT_TRUE(headless.isTextVisible("Level 2"));
    ASSERT_TRUE(headless.click(MenuScene::kGoOnButton));
    ASSERT_TRUE(waitForCustomer());
    EXPECT_EQ(game->level, 2);
    // The star lost before leaving stays lost: going through the menu must not refill the level to
    // three.
    EXPECT_EQ(game->starsByLevel, 2);
}

TEST_F(Progress, ADamagedRecordIsSetAsideAndTheMenuStartsAsForANewPlayer) {
    // The JSON breaks off where the number should come, so the file exists but cannot be parsed.
    ASSERT_TRUE(host.files().writeText(LevelRecord::FileName("0"), R"({"tables":{"standard":{"reached":)"));
    openMenu();
    EXPECT_TRUE(headless.isVisible(MenuScene::kPlayButton));
    EXPECT_FALSE(headless.isVisible(MenuScene::kGoOnButton));
    // The damaged file is moved away and not deleted: its own name is free again, and exactly one
    // file carries the name with the unreadable mark.
    EXPECT_FALSE(host.files().exists(LevelRecord::FileName("0")));
    EXPECT_EQ(host.files().namesStartingWith(LevelRecord::FileName("0") + ".unreadable-").size(), 1u);

    // The next level done starts the record anew.
    host.loadScene(GameScenes::kLevelScene);
    headless.frame();
    playLevelRight();
    EXPECT_EQ(record(), (LevelRecord::Table{2, {3}}));
}

// Going on at a variable-goal level: the table's own time, shortened by 30 s for each cycle of its
// goals played before (one goal here, so one cycle a level).
struct VariableTime {
    int timePerLevel;
    // Counted from 1. The table below has six entries, so level 6 is the first variable-goal level
    // and the lowest that fits here.
    int level;
    // The expected time: level 8 has two cycles behind it, so 100 s becomes 100 - 2 * 30 = 40 s.
    int seconds;
};

class VariableGoalTime : public Progress, public ::testing::WithParamInterface<VariableTime> {};

TEST_P(VariableGoalTime, IsTheTablesTimePerLevel) {
    // The entry's own 60 s per order matches none of the expected times, so a level that wrongly
    // used it would fail.
    const std::string entry =
        R"({"NumberOfMachines": 3, "LevelFractions": [{"num": 1, "den": 2}, {"num": 1, "den": 4}, {"num": 1, "den": 8}],)"
        R"( "goal": {"num": 1, "den": 1}, "timePerOrder": 60, "Difficulty": "Easy"})";
    useLevelTable(R"({"starRating": [0, 10, 20, 30], "timePerLevel": )" + std::to_string(GetParam().timePerLevel) +
                  R"(, "level": [)" + entry + "," + entry + "," + entry + "," + entry + "," + entry + "," + entry +
                  R"(], "variableGoal": [{"num": 1, "den": 1}]})");
    // One entry of three stars for each level before the one reached: level 8 gets seven.
    recorded({GetParam().level, std::vector<int>(static_cast<std::size_t>(GetParam().level - 1), 3)});
    openMenu();
    ASSERT_TRUE(headless.click(MenuScene::kGoOnButton));
    ASSERT_TRUE(waitForCustomer());
    EXPECT_EQ(game->level, GetParam().level);
    // Past the sixth level the table has no further entries, so the index stays on the last one,
    // 5, for level 6 and level 8 alike.
    EXPECT_EQ(LevelManager::currentLevel, 5);
    EXPECT_EQ(LevelManager::_timeOrder, GetParam().seconds);
}

INSTANTIATE_TEST_SUITE_P(Progress, VariableGoalTime,
                         ::testing::Values(VariableTime{100, 6, 100}, VariableTime{300, 6, 300},
                                           VariableTime{100, 8, 40}),
                         [](const auto& tp) {
                             // Gives names such as 100sAtLevel8; GoogleTest needs them unique
                             // within the suite and made of letters, digits and underscores.
                             return std::to_string(tp.param.timePerLevel) + "sAtLevel" + std::to_string(tp.param.level);
                         });

// Each shipped table, chosen for the run as the page address or --levels does, plays its first
// level to the summary with its own fractions.
class ShippedTable : public Progress, public ::testing::WithParamInterface<LevelTables::Shipped> {};

TEST_P(ShippedTable, PlaysItsFirstLevel) {
    // Set before open(), since the level scene picks its table as it loads.
    LevelTables::forThisRun = std::string(GetParam().name);
    open();
    ASSERT_TRUE(waitForCustomer());
    const LevelManager::Level& first = LevelManager::instance->level[0];
    std::string error;
    // Parsed here straight from the resource, so the expected fractions do not come from the
    // manager being tested.
    const auto table = LevelTable::Parse(*host.resources().loadText(GetParam().resource), error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(first.LevelFractions, table->level[0].LevelFractions);
    EXPECT_EQ(LevelManager::n_machines, table->level[0].NumberOfMachines);
    playLevelRight();
    EXPECT_EQ(record(GetParam().name), (LevelRecord::Table{2, {3}}));
    // For the standard table itself this would contradict the check above, as its record has just
    // been written.
    if (GetParam().name != LevelTables::kStandard) {
        EXPECT_EQ(record(LevelTables::kStandard), (LevelRecord::Table{})) << "each table keeps a record of its own";
    }
}

// The table's name becomes the test's name, so a new shipped table needs a name GoogleTest
// accepts.
INSTANTIATE_TEST_SUITE_P(Progress, ShippedTable, ::testing::ValuesIn(LevelTables::kShipped),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Progress, ARefusedTableIsShownWithItsLevelsAndFaultsAndTheStandardTableIsPlayed) {
    std::string levels;
    // Six levels with two faults: level 2 asks for 5 machines and level 4 has the goal 5/1. Two of
    // them, apart from each other, show that the check goes on after the first fault and names
    // each by its level.
    for (int i = 1; i <= 6; ++i)
        levels += std::string(i > 1 ? "," : "") + R"({"NumberOfMachines":)" + (i == 2 ? "5" : "3") +
                  R"(,"LevelFractions":[{"num":1,"den":2},{"num":1,"den":4},{"num":1,"den":8}],"goal":)" +
                  (i == 4 ? R"({"num":5,"den":1})" : R"({"num":1,"den":1})") +
                  R"(,"timePerOrder":120,"Difficulty":"Easy"})";
    // The same setting that takes a shipped table's name also takes the path of a file.
    LevelTables::forThisRun = tableFile(headless.dataFolder(), R"({"starRating":[0,10,20,30],"timePerLevel":240,)"
                                                               R"("level":[)" +
                                                                   levels + R"(],"variableGoal":[{"num":1,"den":1}]})");
    openMenu();
    ASSERT_TRUE(headless.isVisible(MenuScene::kNotice));
    EXPECT_TRUE(headless.isTextVisible("These levels cannot be played"));
    EXPECT_TRUE(headless.isTextVisible("teachers-table.json"));
    EXPECT_TRUE(headless.isTextShown("level 2: NumberOfMachines is 5, not 3 or 4"));
    EXPECT_TRUE(headless.isTextShown("level 4: the goal 5/1 fits no glass"));
    EXPECT_TRUE(headless.isTextVisible("The game plays its own levels instead."));
    // The log gives the same wording as the notice, so a teacher's report can be matched with it.
    EXPECT_TRUE(host.log().contains("teachers-table.json\" refused: level 2: NumberOfMachines is 5, not 3 or 4"));
    ASSERT_TRUE(headless.click(MenuScene::kCloseNotice));
    EXPECT_FALSE(headless.isVisible(MenuScene::kNotice));
    EXPECT_TRUE(headless.isVisible(MenuScene::kPlayButton));

    // The level scene the tutorial leads to plays the standard table's first level.
    host.loadScene(GameScenes::kLevelScene);
    headless.frame();
    ASSERT_TRUE(waitForCustomer());
    std::string error;
    // The first shipped table is the standard one, which the game falls back to.
    const auto standard = LevelTable::Parse(*host.resources().loadText(LevelTables::kShipped[0].resource), error);
    ASSERT_TRUE(standard) << error;
    EXPECT_EQ(LevelManager::instance->level[0].LevelFractions, standard->level[0].LevelFractions);
    playLevelRight();
    // The level counts for the standard table's record, because that is the table really played.
    EXPECT_EQ(record(), (LevelRecord::Table{2, {3}}));
    // Seen once, the notice does not come back.
    host.loadScene(GameScenes::kMenuScene);
    // The same wait after which the notice was up the first time, so its absence now means it was
    // not shown again.
    headless.advance(1.0f);
    EXPECT_FALSE(headless.isVisible(MenuScene::kNotice));
}

TEST_F(Progress, TheOptionsChooseATableThatIsKeptAndStartsANewGameWithItsOwnRecord) {
    // The standard table gets progress first; without it, the missing go-on button further down
    // would prove nothing about separate records.
    recorded({3, {3, 2}});
    openMenu();
    ASSERT_TRUE(headless.click(MenuScene::kOptionsButton));
    ASSERT_TRUE(headless.click(MenuScene::kLevelsButton));
    headless.frame();
    EXPECT_TRUE(headless.isTextVisible("Fractions"));
    for (const char* name : {"Step by step", "Halves, quarters and eighths", "Thirds and sixths", "All mixed together"})
        EXPECT_TRUE(headless.isTextVisible(name)) << name;
    // Reads the card's sprite anew at each call, so the same helper shows the choice before and
    // after the click.
    const auto card = [&](int i) {
        return host.findByName("Table" + std::to_string(i))->get<host::Image>()->sprite().name;
    };
    EXPECT_EQ(card(0), "card_choice_chosen");
    EXPECT_EQ(card(2), "card_choice");

    ASSERT_TRUE(headless.click("Table2"));
    headless.frame();
    EXPECT_EQ(card(0), "card_choice");
    EXPECT_EQ(card(2), "card_choice_chosen");
    // A new Settings object is built on the host's files, so the value has to come from storage
    // and not from the settings the game already holds.
    EXPECT_EQ(host::Settings(host.files()).getString(LevelTables::kSetting), "sixths") << "kept in the stored file";
    // The choice takes effect at once, while the options are still open.
    EXPECT_EQ(LevelProgress::Find(host)->Played().name, "sixths");

    ASSERT_TRUE(headless.click(MenuScene::kCloseLevels));
    ASSERT_TRUE(headless.click(MenuScene::kCloseOptions));
    headless.advance(1.0f);
    // The sixths have no record yet: the menu is a new player's.
    EXPECT_TRUE(headless.isVisible(MenuScene::kPlayButton));
    EXPECT_FALSE(headless.isVisible(MenuScene::kGoOnButton));
    host.loadScene(GameScenes::kLevelScene);
    headless.frame();
    ASSERT_TRUE(waitForCustomer());
    // The denominators are checked as written, so a half counts as foreign even though it equals
    // three sixths.
    for (const auto& set : LevelManager::selectedFractionsList)
        for (const auto& f : set) EXPECT_TRUE(f.den == 3 || f.den == 6) << f.num << "/" << f.den;
}

}  // namespace
