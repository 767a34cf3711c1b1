// The Database interface as every backend keeps it, and the schema's migrations on it: run on
// SQLite, and on PostgreSQL as the ".PostgreSQL" tests (support/ServiceFixture.hpp).

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "service/Database.hpp"
#include "service/Schema.hpp"
#include "service/support/ServiceFixture.hpp"

namespace {

using service::Database;
using service::DatabaseError;
using service::SqlTransaction;
using service::SqlValue;

class DatabaseTest : public ::testing::Test {
protected:
    // A table of a text kept as it came, a whole number and a text, in the backend's own types.
    void makeTable() {
        const bool postgres = database->dialect() == "postgresql";
        database->write([&](SqlTransaction& tx) {
            tx.run(postgres ? "CREATE TABLE t (a BYTEA, b BIGINT, c TEXT)"
                            : "CREATE TABLE t (a TEXT, b INTEGER, c TEXT)");
        });
    }
    std::int64_t count() {
        return database->read(
            [](SqlTransaction& tx) { return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t")); });
    }

    testsupport::TempFolder temp{"service-database"};
    std::string location = servicetest::testDatabase(temp.path());
    std::unique_ptr<Database> database = Database::open(location);
};

TEST_F(DatabaseTest, StoresBoundValuesVerbatim) {
    makeTable();
    const std::string text = std::string("quote ' \" ; DROP TABLE t; -- ? ") + '\0' + " nul and 🦕";
    const std::vector<std::int64_t> numbers = {std::numeric_limits<std::int64_t>::min(), -1, 0,
                                               std::numeric_limits<std::int64_t>::max()};
    database->write([&](SqlTransaction& tx) {
        for (const std::int64_t n : numbers) tx.run("INSERT INTO t (a, b, c) VALUES (?, ?, ?)", {text, n, SqlValue{}});
        // A `?` in a quoted text is that text, not a value.
        tx.run("INSERT INTO t (a, b, c) VALUES ('it''s ?', ?, '?')", {std::int64_t{7}});
    });
    const auto rows = database->read([](SqlTransaction& tx) { return tx.run("SELECT a, b, c FROM t ORDER BY b"); });
    ASSERT_EQ(rows.size(), numbers.size() + 1);
    for (std::size_t i = 0, n = 0; i < rows.size(); ++i) {
        if (rows[i].integer(1) == 7) {
            EXPECT_EQ(rows[i].text(0), "it's ?");
            EXPECT_EQ(rows[i].text(2), "?");
            continue;
        }
        EXPECT_EQ(rows[i].text(0), text);
        EXPECT_EQ(rows[i].integer(1), numbers[n++]);
        EXPECT_TRUE(rows[i].isNull(2));
    }
    // A comparison is a whole number on every backend.
    const auto truth = database->read([](SqlTransaction& tx) { return tx.run("SELECT 1 = 1, 1 = 2"); });
    EXPECT_EQ(truth.at(0).integer(0), 1);
    EXPECT_EQ(truth.at(0).integer(1), 0);
}

TEST_F(DatabaseTest, ATransactionThatThrowsLeavesNothingAndTheNextOneWorks) {
    makeTable();
    EXPECT_THROW(database->write([](SqlTransaction& tx) {
        tx.run("INSERT INTO t (b) VALUES (1)");
        throw std::runtime_error("the work failed");
    }),
                 std::runtime_error);
    // A statement the database refuses rolls back what ran before it in its transaction.
    EXPECT_THROW(database->write([](SqlTransaction& tx) {
        tx.run("INSERT INTO t (b) VALUES (1)");
        tx.run("INSERT INTO no_such_table (b) VALUES (1)");
    }),
                 DatabaseError);
    database->write([](SqlTransaction& tx) { tx.run("INSERT INTO t (b) VALUES (2)"); });
    const auto rows = database->read([](SqlTransaction& tx) { return tx.run("SELECT b FROM t"); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer(0), 2);
}

TEST_F(DatabaseTest, RefusesWhatWouldGoWrongQuietly) {
    makeTable();
    // A second statement in one text would be skipped without a word, and so would a value.
    EXPECT_THROW(database->write([](SqlTransaction& tx) { tx.run("DELETE FROM t; DROP TABLE t"); }), DatabaseError);
    EXPECT_THROW(database->write([](SqlTransaction& tx) {
        tx.run("INSERT INTO t (b) VALUES (?)", {1, 2});
    }),
                 DatabaseError);
    EXPECT_EQ(count(), 0);
    EXPECT_THROW(Database::open("mysql://db.example.com/companion"), DatabaseError);
}

TEST_F(DatabaseTest, WritesFromManyThreadsAllLandAsIfOneAtATime) {
    makeTable();
    std::vector<std::thread> writers;
    for (int w = 0; w < 8; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 25; ++i)
                database->write([&](SqlTransaction& tx) {
                    const auto before = std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t"));
                    tx.run("INSERT INTO t (b) VALUES (?)", {std::int64_t{w * 100 + i}});
                    EXPECT_EQ(std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t")), before + 1);
                    // Each count is seen by one writer only, as if they wrote in turn.
                    tx.run("UPDATE t SET c = ? WHERE b = ?", {std::to_string(before), std::int64_t{w * 100 + i}});
                });
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(count(), 200);
    EXPECT_EQ(database->read([](SqlTransaction& tx) {
        return std::get<std::int64_t>(*tx.value("SELECT COUNT(DISTINCT c) FROM t"));
    }),
              200);
}

// Writers side by side may be committed together: one that throws, or whose statement the
// database refuses, takes back its own rows only, and only its caller hears of it.
TEST_F(DatabaseTest, AWriteThatFailsAmongOthersLeavesNothingAndTheOthersLand) {
    makeTable();
    std::atomic<int> refused{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < 16; ++w)
        writers.emplace_back([&, w] {
            for (int i = 0; i < 20; ++i) {
                try {
                    database->write([&](SqlTransaction& tx) {
                        tx.run("INSERT INTO t (b) VALUES (?)", {std::int64_t{w * 100 + i}});
                        if (i % 6 == 0) throw std::runtime_error("refused");
                        if (i % 6 == 3) tx.run("INSERT INTO no_such_table (b) VALUES (1)");
                    });
                } catch (const std::runtime_error&) {  // DatabaseError among them
                    ++refused;
                }
            }
        });
    for (auto& t : writers) t.join();
    EXPECT_EQ(refused, 16 * 7);
    const auto kept = database->read([](SqlTransaction& tx) { return tx.run("SELECT b FROM t"); });
    EXPECT_EQ(kept.size(), 16u * 13);
    for (const service::SqlRow& row : kept) EXPECT_NE(row.integer(0) % 100 % 3, 0) << row.integer(0);
}

TEST_F(DatabaseTest, MigrationsApplyOnceAndAReopenedDatabaseKeepsItsVersion) {
    const int latest = service::Schema::migrations(database->dialect()).back().version;
    EXPECT_EQ(service::Schema::version(*database), 0);
    EXPECT_EQ(service::Schema::migrate(*database, 1000), latest);
    EXPECT_EQ(service::Schema::migrate(*database, 2000), latest);
    database.reset();
    auto reopened = Database::open(location);
    EXPECT_EQ(service::Schema::migrate(*reopened, 3000), latest);
    const auto rows = reopened->read([](SqlTransaction& tx) {
        return tx.run("SELECT version, applied_at FROM schema_migrations ORDER BY version");
    });
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(latest));
    EXPECT_EQ(rows.front().integer(1), 1000);
}

TEST_F(DatabaseTest, ServicesStartingTogetherApplyEachMigrationOnce) {
    constexpr int kServices = 4;
    std::latch ready(kServices);
    std::vector<int> reached(kServices, 0);
    std::vector<std::thread> services;
    // Each with connections of its own, as separate processes have.
    for (int s = 0; s < kServices; ++s)
        services.emplace_back([&, s] {
            auto own = Database::open(location);
            ready.arrive_and_wait();
            try {
                reached[static_cast<std::size_t>(s)] = service::Schema::migrate(*own, 1000 + s);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << e.what();
            }
        });
    for (auto& t : services) t.join();
    const int latest = service::Schema::migrations(database->dialect()).back().version;
    for (const int version : reached) EXPECT_EQ(version, latest);
    EXPECT_EQ(database->read([](SqlTransaction& tx) {
        return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM schema_migrations"));
    }),
              latest);
}

}  // namespace
