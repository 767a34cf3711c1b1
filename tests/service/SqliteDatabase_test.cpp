// What the SQLite backend keeps of its own (Database_test has the rest).

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
