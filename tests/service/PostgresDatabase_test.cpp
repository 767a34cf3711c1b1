// What the PostgreSQL backend does of its own (Database_test has the rest): conflicts between
// services run again, connections the server ended replaced, texts checked, never cut, and the
// same schema as SQLite's.

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "service/Database.hpp"
#include "service/Schema.hpp"
#include "service/support/PostgresServer.hpp"
#include "support/TempFolder.hpp"

namespace {

using service::Database;
using service::DatabaseError;
using service::SqlTransaction;

// Gives each test a database of its own on one shared server, so rows and ended connections of one
// test do not reach the tables of the next. Both columns of t may be null, so a test inserts just
// the one it needs.
class PostgresTest : public ::testing::Test {
protected:
    void SetUp() override {
        database->write([](SqlTransaction& tx) { tx.run("CREATE TABLE t (a TEXT, b BIGINT)"); });
    }

    // The order of these three matters: members are initialized as declared, and each one is built
    // from the one before.
    servicetest::PostgresServer& server = servicetest::PostgresServer::shared();
    std::string location = server.freshDatabase();
    std::unique_ptr<Database> database = Database::open(location);
};

// Traced: both transactions count 0 and wait at the latch, then both insert. The server lets one
// commit and refuses the other, whose callback runs again from its top and now counts 1.
TEST_F(PostgresTest, AWriteThatLosesAConflictRunsAgainAndBothEndAsIfInTurn) {
    // Both count, then both add: one of them must see the other's row, so one runs again.
    std::latch bothCounted(2);
    std::atomic<int> runs{0};
    std::vector<std::int64_t> seen(2, -1);
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w)
        writers.emplace_back([&, w] {
            // Kept outside the callback so that it outlives a run: the second run must skip the
            // latch, which is already at zero and may not be counted down further.
            bool first = true;
            database->write([&](SqlTransaction& tx) {
                ++runs;
                // A repeated run overwrites its slot, so what stays is the count seen by the run
                // that committed.
                seen[static_cast<std::size_t>(w)] = std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t"));
                if (first) bothCounted.arrive_and_wait();
                first = false;
                tx.run("INSERT INTO t (b) VALUES (?)", {std::int64_t{w}});
            });
        });
    for (auto& t : writers) t.join();
    // Two first runs and at least one repeat; more repeats are allowed, since the server decides
    // how often it refuses.
    EXPECT_GE(runs.load(), 3);
    EXPECT_EQ(std::set<std::int64_t>(seen.begin(), seen.end()), (std::set<std::int64_t>{0, 1}));
}

TEST_F(PostgresTest, AConnectionTheServerEndedIsReplaced) {
    // Leaves a committed row and a used connection in the pool, the one the statement below ends.
    // That statement spares its own backend, which could not report back otherwise.
    database->write([](SqlTransaction& tx) { tx.run("INSERT INTO t (b) VALUES (1)"); });
    // Waits until they are gone (up to a minute): the pooled connection is dead, not dying.
    server.runAsAdministrator(
        "SELECT pg_terminate_backend(pid, 60000) FROM pg_stat_activity "
        "WHERE backend_type = 'client backend' AND pid <> pg_backend_pid()");
    // Goes through the same Database object, so it passes only if the dead connection is replaced
    // without the caller noticing.
    EXPECT_EQ(database->read([](SqlTransaction& tx) { return std::get<std::int64_t>(*tx.value("SELECT b FROM t")); }),
              1);
}

// More writers than connections: those beyond wait for one, and the server never sees more.
TEST_F(PostgresTest, WritersBeyondItsConnectionsWaitForOne) {
    constexpr int kWriters = 8;
    // The second argument is the most connections this object may hold, here 2 for 8 threads.
    const auto few = Database::open(location, 2);
    std::latch ready(kWriters);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            // Lets the threads start together, so that they really compete for the two
            // connections.
            ready.arrive_and_wait();
            for (int i = 0; i < 10; ++i)
                few->write([&](SqlTransaction& tx) {
                    // Counted inside the write itself, while its connection is held, and stored in
                    // column a, so the highest count can be read once all threads have ended.
                    const auto open = tx.value(
                        "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                        "AND backend_type = 'client backend'");
                    tx.run("INSERT INTO t (a, b) VALUES (?, ?)",
                           {std::to_string(std::get<std::int64_t>(*open)), std::int64_t{w * 100 + i}});
                });
        });
    for (auto& t : writers) t.join();
    // The fixture's own connection is the one more.
    const auto most = database->read(
        [](SqlTransaction& tx) { return std::get<std::int64_t>(*tx.value("SELECT MAX(CAST(a AS BIGINT)) FROM t")); });
    // Two connections of the limited object and one of the fixture make 3.
    EXPECT_LE(most, 3);
    // 8 writers with 10 rows each give 80: no write is lost while waiting, and one that had to run
    // again leaves no second row.
    EXPECT_EQ(
        database->read([](SqlTransaction& tx) { return std::get<std::int64_t>(*tx.value("SELECT COUNT(*) FROM t")); }),
        kWriters * 10);
}

// The refused texts are a NUL inside a text, bytes that never occur in UTF-8, and an overlong form
// of the slash. The first needs its length of 3 given, or the string would end at the NUL.
TEST_F(PostgresTest, ATextIsCheckedByTheServerAndNeverCut) {
    // clang-format off
    const std::vector<std::string> refused = {std::string("a\0b", 3), "\xff\xfe", "\xc0\xaf"};
    // clang-format on
    for (const std::string& text : refused)
        EXPECT_THROW(database->write([&](SqlTransaction& tx) { tx.run("INSERT INTO t (a) VALUES (?)", {text}); }),
                     DatabaseError);
    // A whole number given as a text is read as the column's, but not one cut at a NUL.
    database->write([](SqlTransaction& tx) { tx.run("INSERT INTO t (b) VALUES (?)", {std::string("12")}); });
    EXPECT_THROW(database->write([](SqlTransaction& tx) {
        // The literal is in two pieces because \0 followed directly by 3 would be read as one
        // octal escape. The length of 4 covers 1, 2, the NUL and 3; cut at the NUL it would pass
        // as 12.
        tx.run("INSERT INTO t (b) VALUES (?)", {std::string("12\0"
                                                            "3",
                                                            4)});
    }),
                 DatabaseError);
    const auto rows = database->read([](SqlTransaction& tx) { return tx.run("SELECT a, b FROM t"); });
    // The one row is the 12: each refused insert was rolled back and left nothing.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].integer(1), 12);
}

TEST_F(PostgresTest, MigratesToTheVersionsTablesAndColumnsOfSqlite) {
    const auto versions = [](std::string_view dialect) {
        std::vector<int> out;
        for (const auto& m : service::Schema::migrations(dialect)) out.push_back(m.version);
        return out;
    };
    EXPECT_EQ(versions("postgresql"), versions("sqlite"));
    // Migrates first, then lists each column as table.column in sorted order, so that the two
    // lists can be compared as they are. The fixture's table t is left out of the PostgreSQL one,
    // as SQLite has no such table.
    const auto columns = [](Database& db, const char* sql) {
        service::Schema::migrate(db, 1000);
        std::vector<std::string> out;
        for (const auto& row : db.read([&](SqlTransaction& tx) { return tx.run(sql); }))
            out.push_back(row.text(0) + "." + row.text(1));
        return out;
    };
    testsupport::TempFolder temp{"service-schemas"};
    const auto sqlite = Database::open((temp.path() / "db.sqlite").string());
    EXPECT_EQ(columns(*database,
                      "SELECT table_name::text, column_name::text FROM information_schema.columns "
                      "WHERE table_schema = 'public' AND table_name <> 't' ORDER BY 1, 2"),
              columns(*sqlite,
                      "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                      "WHERE m.type = 'table' ORDER BY 1, 2"));
}

// A host that begins with a slash is a folder of Unix sockets to libpq; this one does not exist,
// so the attempt fails without any network.
TEST_F(PostgresTest, AServerItCannotReachIsAnErrorThatKeepsThePasswordToItself) {
    try {
        Database::open("postgresql://companion:s3cret-word@/companion?host=/nonexistent/socket-folder");
        FAIL() << "opened a database without a server";
    } catch (const DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot connect"), std::string::npos) << e.what();
        // Looks for just the first part of the password, so a message that carried it cut short
        // would be found too.
        EXPECT_EQ(std::string(e.what()).find("s3cret"), std::string::npos) << e.what();
    }
}

}  // namespace
