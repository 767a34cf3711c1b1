// The record of how far a player has come with each level table.

#include "game/core/LevelRecord.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Table = LevelRecord::Table;

TEST(LevelRecord, KeepsTheFurthestLevelAndTheBestStarsOfEach) {
    LevelRecord record;
    EXPECT_EQ(record.Of("standard"), Table{}) << "a table not played yet starts at level 1";
    record.LevelDone("standard", 1, 2);
    record.LevelDone("standard", 2, 3);
    EXPECT_EQ(record.Of("standard"), (Table{3, {2, 3}}));
    // Started again: level 1 better, level 2 worse; neither takes the player back.
    record.LevelDone("standard", 1, 3);
    record.LevelDone("standard", 2, 0);
    EXPECT_EQ(record.Of("standard"), (Table{3, {3, 3}}));
    record.LevelDone("sixths", 1, 1);
    EXPECT_EQ(record.Of("sixths"), (Table{2, {1}}));
    EXPECT_EQ(record.Of("standard"), (Table{3, {3, 3}}));

    // The game over at a level too short to play leaves the one before it to go on from.
    record.LevelDone("standard", 3, 3);
    record.GameOverAt("standard", 4);
    EXPECT_EQ(record.Of("standard"), (Table{3, {3, 3, 3}}));
}

TEST(LevelRecord, ReadsBackWhatItWrites) {
    LevelRecord record;
    record.LevelDone("standard", 1, 3);
    record.LevelDone("file:class 3B.json", 1, 0);
    record.LevelDone("file:class 3B.json", 2, 2);
    const std::string text = record.ToJson();
    EXPECT_EQ(text, R"({"tables":{"file:class 3B.json":{"reached":3,"stars":[0,2]},)"
                    R"("standard":{"reached":2,"stars":[3]}}})");
    EXPECT_EQ(LevelRecord::Parse(text).tables, record.tables);
}

TEST(LevelRecord, RefusesTextOfAnotherForm) {
    for (const char* text :
         {"", "[]", R"({"tables":[]})", R"({"tables":{"standard":[]}})", R"({"tables":{"standard":{"stars":[]}}})",
          R"({"tables":{"standard":{"reached":0,"stars":[]}}})", R"({"tables":{"standard":{"reached":2,"stars":[4]}}})",
          R"({"tables":{"standard":{"reached":2,"stars":[-1]}}})",
          R"({"tables":{"standard":{"reached":2.5,"stars":[]}}})",
          R"({"tables":{"standard":{"reached":2,"stars":"3"}}})", R"({"tables":{"standard":)"})
        EXPECT_THROW(LevelRecord::Parse(text), std::invalid_argument) << text;
}

}  // namespace
