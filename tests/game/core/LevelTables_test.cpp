// Which level table a game plays: the shipped ones by name, a teacher's file, and what happens to
// one that cannot be played.

#include "game/core/LevelTables.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/support/GameState.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"
#include "host/Settings.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"

namespace {

// Each test gets its own headless host and temporary folder, so settings, log and written files
// start empty. The host is declared before the reference that is bound to it.
class LevelTablesTest : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    testsupport::TempFolder folder{"level-tables"};

    // Writes a teacher's file and gives its full path. The stream is a temporary, so the file is
    // flushed and closed before the path goes to Load.
    std::string file(const std::string& name, const std::string& text) {
        const auto path = folder.path() / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Find's result is used unchecked, so the name must be that of a shipped table. A resource
    // that does not load becomes empty text.
    std::string shippedText(std::string_view name) {
        return host.resources().loadText(LevelTables::Find(name)->resource).value_or("");
    }
};

TEST_F(LevelTablesTest, TheRunsChoiceComesBeforeTheKeptOneAndTheStandardTableComesLast) {
    EXPECT_EQ(LevelTables::Asked(host), "standard");
    host.settings().setString(LevelTables::kSetting, "sixths");
    EXPECT_EQ(LevelTables::Asked(host), "sixths");
    // The kept setting still says "sixths" here, so the answer "mixed" shows which of the two
    // wins.
    LevelTables::forThisRun = "mixed";
    EXPECT_EQ(LevelTables::Asked(host), "mixed");
}

TEST_F(LevelTablesTest, ATeachersFileIsPlayedUnderItsOwnName) {
    // The content is the shipped sixths table unchanged, so only the name differs: "file:" and the
    // file's name without its folder.
    const auto loaded = LevelTables::Load(host, file("class 3B.json", shippedText("sixths")));
    EXPECT_TRUE(loaded.faults.empty());
    ASSERT_TRUE(loaded.table);
    EXPECT_EQ(loaded.name, "file:class 3B.json");
    EXPECT_EQ(loaded.table->level[0].LevelFractions, (std::vector<LevelManager::Fraction>{{1, 3}, {1, 6}}));
}

TEST_F(LevelTablesTest, WhatCannotBePlayedGivesTheStandardTableAndSaysWhy) {
    const auto standard = LevelTables::Load(host, "standard");
    ASSERT_TRUE(standard.table && standard.faults.empty());
    std::string goalOfFive = shippedText("eighths");
    const std::string goal = R"("goal": {"num": 3, "den": 2}, "timePerOrder": 160)";
    // The goal is searched for as exact text, spaces included. If the shipped table is laid out
    // differently the test stops here, since replace would throw on npos.
    ASSERT_NE(goalOfFive.find(goal), std::string::npos);
    // The new text keeps timePerOrder and changes only the goal, from 3/2 to 5/1, which lies above
    // the upper limit of 3.
    goalOfFive.replace(goalOfFive.find(goal), goal.size(), R"("goal": {"num": 5, "den": 1}, "timePerOrder": 160)");
    const struct {
        std::string asked;
        std::string fault;
    } cases[] = {
        {file("goal.json", goalOfFive), "level 3: the goal 5/1 fits no glass (1 litre, or above 1 up to 3)"},
        {file("cut.json", "{\"level\": ["), "the table cannot be read: it is not JSON"},
        {(folder.path() / "gone.json").string(), "is neither a level table of the game"},
        {"sixth", "\"sixth\" is neither a level table of the game (standard, eighths, sixths, mixed) nor a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const auto loaded = LevelTables::Load(host, c.asked);
        ASSERT_EQ(loaded.faults.size(), 1u);
        // Only a part of the fault is compared, because the full message may also hold the path of
        // the temporary folder.
        EXPECT_NE(loaded.faults[0].find(c.fault), std::string::npos) << loaded.faults[0];
        // The result keeps both sides: asked is the refused request, name is the table played in
        // its place.
        EXPECT_EQ(loaded.asked, c.asked);
        EXPECT_EQ(loaded.name, "standard");
        ASSERT_TRUE(loaded.table);
        EXPECT_EQ(loaded.table->level[0].LevelFractions, standard.table->level[0].LevelFractions);
        EXPECT_TRUE(host.log().contains("Level table \"" + c.asked + "\" refused: " + loaded.faults[0]));
    }
}

}  // namespace
