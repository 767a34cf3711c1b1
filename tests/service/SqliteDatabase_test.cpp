// What the SQLite backend keeps of its own (Database_test has the rest).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "service/Database.hpp"
#include "support/TempFolder.hpp"

namespace {

using service::Database;
using service::SqlTransaction;

TEST(SqliteTest, MakesItsFolderAndRunsInWriteAheadLoggingWithForeignKeysOn) {
    testsupport::TempFolder temp{"service-sqlite"};
    const auto database = Database::open("sqlite:" + (temp.path() / "nested" / "db.sqlite").string());
    EXPECT_EQ(database->dialect(), "sqlite");
    database->read([](SqlTransaction& tx) {
        EXPECT_EQ(std::get<std::string>(*tx.value("PRAGMA journal_mode")), "wal");
        EXPECT_EQ(std::get<std::int64_t>(*tx.value("PRAGMA foreign_keys")), 1);
    });
}

// Writers that never let up leave no moment when the whole log is copied into the database;
// without one, SQLite never starts the log over and it grows as long as they write.
TEST(SqliteTest, TheLogStartsOverUnderWritesThatNeverPause) {
    testsupport::TempFolder temp{"service-sqlite"};
    const std::filesystem::path file = temp.path() / "db.sqlite";
    const auto database = Database::open("sqlite:" + file.string());
    database->write([](SqlTransaction& tx) { tx.run("CREATE TABLE t (b BLOB NOT NULL)"); });
    constexpr int kWriters = 8;
    constexpr int kWrites = 400;  // 8 x 400 x 32 KiB: 100 MiB through the log
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&] {
            for (int i = 0; i < kWrites; ++i)
                database->write([](SqlTransaction& tx) { tx.run("INSERT INTO t (b) VALUES (randomblob(32768))"); });
        });
    for (std::thread& t : writers) t.join();
    EXPECT_LT(std::filesystem::file_size(file.string() + "-wal"), 64u << 20);
}

}  // namespace
