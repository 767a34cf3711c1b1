// The SQLite backend under the Database interface, and the schema's migrations on it.

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "service/Database.hpp"
#include "service/Schema.hpp"
#include "support/TempFolder.hpp"

namespace {

using service::Database;
using service::DatabaseError;
using service::SqlTransaction;
using service::SqlValue;

class SqliteTest : public ::testing::Test {
protected:
    std::string file() const { return (temp.path() / "nested" / "db.sqlite").string(); }

    testsupport::TempFolder temp{"service-sqlite"};
    std::unique_ptr<Database> database = Database::open(file());
};

TEST_F(SqliteTest, RunsInWriteAheadLoggingWithForeignKeysOn) {
    database->read([](SqlTransaction& tx) {
        EXPECT_EQ(std::get<std::string>(*tx.value("PRAGMA journal_mode")), "wal");
        EXPECT_EQ(std::get<std::int64_t>(*tx.value("PRAGMA foreign_keys")), 1);
    });
}

TEST_F(SqliteTest, StoresBoundValuesVerbatim) {
    const std::string text = std::string("quote ' \" ; DROP TABLE t; -- ") + '\0' + " nul and 🦕";
    const std::int64_t big = std::numeric_limits<std::int64_t>::min();
    database->write([&](SqlTransaction& tx) {
        tx.run("CREATE TABLE t (a TEXT, b INTEGER, c TEXT)");
        tx.run("INSERT INTO t (a, b, c) VALUES (?, ?, ?)", {text, big, SqlValue{}});
    });
    const auto rows = database->read([](SqlTransaction& tx) { return tx.run("SELECT a, b, c FROM t"); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text(0), text);
    EXPECT_EQ(rows[0].integer(1), big);
    EXPECT_TRUE(rows[0].isNull(2));
}

TEST_F(SqliteTest, ATransactionThatThrowsLeavesNothingAndTheNextOneWorks) {
    database->write([](SqlTransaction& tx) { tx.run("CREATE TABLE t (a INTEGER)"); });
    EXPECT_THROW(database->write([](SqlTransaction& tx) {
        tx.run("INSERT INTO t (a) VALUES (1)");
        throw std::runtime_error("the work failed");
    }),
                 std::runtime_error);
    database->write([](SqlTransaction& tx) { tx.run("INSERT INTO t (a) VALUES (2)"); });
    const auto rows = database->read([](SqlTransaction& tx) { return tx.run("SELECT a FROM t"); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer(0), 2);
}

TEST_F(SqliteTest, RefusesWhatWouldGoWrongQuietly) {
    database->write([](SqlTransaction& tx) { tx.run("CREATE TABLE t (a INTEGER)"); });
    // A second statement in one text would be skipped without a word, and so would a value.
    EXPECT_THROW(database->write([](SqlTransaction& tx) { tx.run("DELETE FROM t; DROP TABLE t"); }), DatabaseError);
    EXPECT_THROW(database->write([](SqlTransaction& tx) {
        tx.run("INSERT INTO t (a) VALUES (?)", {1, 2});
    }),
                 DatabaseError);
    EXPECT_THROW(Database::open("mysql://db.example.com/companion"), DatabaseError);
}

TEST_F(SqliteTest, WritesFromManyThreadsAllLand) {
    database->write([](SqlTransaction& tx) { tx.run("CREATE TABLE t (a INTEGER)"); });
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 25; ++i)
                database->write([&](SqlTransaction& tx) {
                    const auto before = std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t"));
                    tx.run("INSERT INTO t (a) VALUES (?)", {std::int64_t{w * 100 + i}});
                    EXPECT_EQ(std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t")), before + 1);
                });
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(
        database->read([](SqlTransaction& tx) { return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t")); }),
        200);
}

// Writers side by side are committed together: one that throws must take back its own rows
// only, and only its caller hear of it.
TEST_F(SqliteTest, AWriteThatThrowsAmongOthersLeavesNothingAndTheOthersLand) {
    database->write([](SqlTransaction& tx) { tx.run("CREATE TABLE t (a INTEGER)"); });
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 16; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 20; ++i) {
                const bool fails = i % 3 == 0;
                try {
                    database->write([&](SqlTransaction& tx) {
                        tx.run("INSERT INTO t (a) VALUES (?)", {std::int64_t{w * 100 + i}});
                        if (fails) throw std::runtime_error("refused");
                    });
                } catch (const std::runtime_error&) {
                    ++refused;
                }
            }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(refused, 16 * 7);
    const auto kept = database->read([](SqlTransaction& tx) { return tx.run("SELECT a FROM t"); });
    EXPECT_EQ(kept.size(), 16u * 13);
    for (const service::SqlRow& row : kept) EXPECT_NE(row.integer(0) % 100 % 3, 0) << row.integer(0);
}

TEST_F(SqliteTest, MigrationsApplyOnceAndAReopenedDatabaseKeepsItsVersion) {
    const int latest = service::Schema::migrations("sqlite").back().version;
    EXPECT_EQ(service::Schema::version(*database), 0);
    EXPECT_EQ(service::Schema::migrate(*database, 1000), latest);
    EXPECT_EQ(service::Schema::migrate(*database, 2000), latest);
    database.reset();
    auto reopened = Database::open(file());
    EXPECT_EQ(service::Schema::migrate(*reopened, 3000), latest);
    const auto rows = reopened->read([](SqlTransaction& tx) {
        return tx.run("SELECT version, applied_at FROM schema_migrations ORDER BY version");
    });
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(latest));
    EXPECT_EQ(rows.front().integer(1), 1000);
}

}  // namespace
