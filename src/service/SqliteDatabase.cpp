#include "service/SqliteDatabase.hpp"

#include <sqlite3.h>

#include <filesystem>
#include <unordered_map>
#include <utility>

namespace service {

namespace {

// Long enough for an operator's command to finish beside the running service.
constexpr int kBusyTimeoutMs = 10000;
// A checkpoint once the log holds this many pages, four times SQLite's own threshold: the pages
// every group writes again (the last leaf of each table and index) are copied a quarter as often.
constexpr int kCheckpointFrames = 4000;
// How long the log may grow before the writes are held for a checkpoint that leaves nothing in
// it, so the next commit starts it over: 40 MiB of pages.
constexpr int kRestartFrames = 10000;

// SQLite counts the memory it holds under one lock of the whole process unless told otherwise
// before its first use, and every statement on every connection takes it many times.
void configureSqlite() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);  // refused when the process already started SQLite
        return sqlite3_initialize() == SQLITE_OK;
    }();
    if (!configured) throw DatabaseError("SQLite cannot start");
}

// Looks the prepared statements up by the text as given, without a copy of it.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace

class SqliteDatabase::Connection : public SqlTransaction {
public:
    // `walFrames`, when given, is told the log's length after each commit, and SQLite then
    // checkpoints nothing itself.
    Connection(const std::string& path, std::function<void(int frames)> walFrames) : walFrames_(std::move(walFrames)) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw DatabaseError("cannot open the database " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        sqlite3_extended_result_codes(db_, 1);
        execute("PRAGMA foreign_keys = ON");
        // Commits leave the log unsynced; a write's caller waits for syncLog, which SqliteDatabase
        // runs beside the next commit. Checkpoints sync the log first and the database after.
        execute("PRAGMA synchronous = NORMAL");
        const auto mode = value("PRAGMA journal_mode = WAL");
        if (!mode || !std::holds_alternative<std::string>(*mode) || std::get<std::string>(*mode) != "wal")
            throw DatabaseError("the database " + path + " cannot use write-ahead logging");
        if (walFrames_)
            sqlite3_wal_hook(
                db_,
                [](void* self, sqlite3*, const char*, int frames) {
                    static_cast<Connection*>(self)->walFrames_(frames);
                    return SQLITE_OK;
                },
                this);
    }

    ~Connection() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    using SqlTransaction::run;

    SqlRows run(std::string_view sql, const std::vector<SqlValue>& values) override {
        sqlite3_stmt* statement = prepared(sql);
        // Reset whatever happens, so the statement is ready for its next use.
        struct Reset {
            sqlite3_stmt* s;
            ~Reset() {
                sqlite3_reset(s);
                sqlite3_clear_bindings(s);
            }
        } reset{statement};
        if (static_cast<std::size_t>(sqlite3_bind_parameter_count(statement)) != values.size())
            throw DatabaseError("wrong number of values for: " + std::string(sql));
        for (std::size_t i = 0; i < values.size(); ++i) bind(statement, static_cast<int>(i) + 1, values[i]);
        SqlRows rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) fail(sql);
            rows.push_back(rowOf(statement));
        }
        return rows;
    }

    // Transaction control is prepared once too: parsed anew each time, it cost a token's check
    // as much as its query.
    void control(std::string_view sql) { run(sql, std::vector<SqlValue>{}); }

    bool inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

    // Puts on the disk all that is committed to the log. A connection opens the log at its
    // first read.
    void syncLog() {
        if (!logFile()) {
            control("BEGIN");
            run("SELECT 1 FROM sqlite_schema LIMIT 1");
            control("COMMIT");
        }
        sqlite3_file* log = logFile();
        if (!log) throw DatabaseError("the database's log cannot be synced: it is not open");
        if (const int result = log->pMethods->xSync(log, SQLITE_SYNC_FULL); result != SQLITE_OK)
            throw DatabaseError(std::string("cannot sync the database's log: ") + sqlite3_errstr(result));
    }

    sqlite3_file* logFile() {
        sqlite3_file* log = nullptr;
        if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
            !log->pMethods)
            return nullptr;
        return log;
    }

    // Copies what it can of the log into the database without waiting for readers or writers.
    void checkpoint() {
        if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
            fail("checkpoint");
    }

    void execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw DatabaseError(std::string(sql) + ": " + why);
        }
    }

private:
    sqlite3_stmt* prepared(std::string_view sql) {
        if (const auto found = statements_.find(sql); found != statements_.end()) return found->second;
        const std::string key(sql);
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                               &tail) != SQLITE_OK)
            fail(sql);
        // One statement per text: a second one would be skipped without a word.
        if (tail && std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
            sqlite3_finalize(statement);
            throw DatabaseError("more than one statement in: " + key);
        }
        statements_.emplace(key, statement);
        return statement;
    }

    static void bind(sqlite3_stmt* statement, int index, const SqlValue& value) {
        int result = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&value))
            result = sqlite3_bind_int64(statement, index, *number);
        else if (const auto* text = std::get_if<std::string>(&value))
            // The values outlive the statement's run, so SQLite need not copy them.
            result = sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        else
            result = sqlite3_bind_null(statement, index);
        if (result != SQLITE_OK) throw DatabaseError("cannot bind a value");
    }

    static SqlRow rowOf(sqlite3_stmt* statement) {
        SqlRow row;
        const int columns = sqlite3_column_count(statement);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_INTEGER: row.values.emplace_back(std::int64_t{sqlite3_column_int64(statement, c)}); break;
                case SQLITE_NULL: row.values.emplace_back(std::monostate{}); break;
                case SQLITE_FLOAT: throw DatabaseError("the service stores no fractional numbers");
                default: {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
                    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, c));
                    row.values.emplace_back(bytes ? std::string(bytes, size) : std::string());
                }
            }
        }
        return row;
    }

    [[noreturn]] void fail(std::string_view sql) {
        throw DatabaseError(std::string(sqlite3_errmsg(db_)) + " in: " + std::string(sql));
    }

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*, TextHash, std::equal_to<>> statements_;
    std::function<void(int frames)> walFrames_;
};

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {
    configureSqlite();
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    pool_.giveBack(take());  // fails now, not at the first request, when the file cannot be used
    checkpointer_ = std::thread([this, connection = std::make_shared<Connection>(path_, nullptr)] {
        std::unique_lock lock(checkpointMutex_);
        while (true) {
            checkpointWanted_.wait(lock, [this] { return checkpointDue_ || checkpointStopping_; });
            if (checkpointStopping_) return;
            checkpointDue_ = false;
            const bool restart = logFrames_ >= kRestartFrames;
            lock.unlock();
            try {
                connection->checkpoint();
                // Commits that never pause each find the log not all copied, so it is never
                // started over: it grew by the gigabyte, and every page written to it and every
                // sync of it cost more as it grew. Most of it is copied now, beside the writes;
                // the rest while they are held.
                if (restart) {
                    const std::lock_guard held(groupMutex_);
                    connection->checkpoint();
                }
            } catch (const DatabaseError&) {
                // The log stays for the next one; a reader may hold it, or the disk be busy.
            }
            lock.lock();
        }
    });
    committer_ = std::thread([this] { commitQueued(); });
}

SqliteDatabase::~SqliteDatabase() {
    {
        const std::lock_guard lock(writesMutex_);
        stopping_ = true;
    }
    writesQueued_.notify_one();
    committer_.join();
    {
        const std::lock_guard lock(checkpointMutex_);
        checkpointStopping_ = true;
    }
    checkpointWanted_.notify_one();
    checkpointer_.join();
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::open() {
    return std::make_unique<Connection>(path_, [this](int frames) {
        if (frames < kCheckpointFrames) return;
        {
            const std::lock_guard lock(checkpointMutex_);
            checkpointDue_ = true;
            logFrames_ = frames;
        }
        checkpointWanted_.notify_one();
    });
}

SqliteDatabase::Held SqliteDatabase::take() {
    return pool_.take([this] { return open(); });
}

void SqliteDatabase::transact(Access access, const std::function<void(SqlTransaction&)>& work) {
    // An exclusive transaction is a write like the others: a group's transaction holds the file's
    // one write lock, which other processes wait for, and each write in it sees those before.
    if (access != Access::Read) return write(work);
    Held connection = take();
    connection->control("BEGIN");
    try {
        work(*connection);
        connection->control("COMMIT");
    } catch (...) {
        try {
            connection->control("ROLLBACK");
            pool_.giveBack(std::move(connection));
        } catch (const DatabaseError&) {
            // A connection that cannot roll back is closed, not given back; the first error stands.
        }
        throw;
    }
    pool_.giveBack(std::move(connection));
}

void SqliteDatabase::Write::set(State to) {
    {
        const std::lock_guard lock(mutex_);
        state_ = to;
    }
    changed_.notify_one();
}

SqliteDatabase::Write::State SqliteDatabase::Write::awaited() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != Waiting; });
    return state_;
}

// The committer takes every write queued while it committed the group before, with no other
// thread to wake between two groups. A group committed, it hands the sync to the group's first
// caller and goes on with the next group while that caller syncs; the callers are answered only
// once the sync is done. Each caller is woken alone, without a lock to take again.
void SqliteDatabase::write(const std::function<void(SqlTransaction&)>& work) {
    const auto mine = std::make_shared<Write>(work);
    bool wake = false;
    {
        const std::lock_guard lock(writesMutex_);
        queued_.push_back(mine);
        wake = std::exchange(committerIdle_, false);
    }
    if (wake) writesQueued_.notify_one();
    if (mine->awaited() == Write::Syncing) {
        const Group group = std::move(mine->syncs);
        syncGroup(group);
        for (const std::shared_ptr<Write>& w : group) {
            if (w == mine) continue;
            w->set(Write::Done);
        }
    }
    if (mine->failure) std::rethrow_exception(mine->failure);
}

void SqliteDatabase::commitQueued() {
    std::unique_lock lock(writesMutex_);
    while (true) {
        if (queued_.empty()) {
            if (stopping_) return;
            committerIdle_ = true;
            writesQueued_.wait(lock, [this] { return !queued_.empty() || stopping_; });
            committerIdle_ = false;
            continue;
        }
        Group group = std::exchange(queued_, {});
        lock.unlock();
        std::unique_lock held(groupMutex_);
        const bool committed = commitGroup(group);
        held.unlock();
        if (committed) {
            const std::shared_ptr<Write> syncer = group.front();
            syncer->syncs = std::move(group);
            syncer->set(Write::Syncing);
        } else {
            for (const std::shared_ptr<Write>& w : group) {
                w->set(Write::Done);
            }
        }
        lock.lock();
    }
}

// The group's writes run first one after the other with nothing between them. A savepoint for
// each would copy every page the write changes, and the memory of those copies, given back at
// every release, shrinks the heap: each time a flush of every core's address cache, which the
// process's threads all wait for. Only when a write throws is the group rolled back and run
// again without it, each write then in a savepoint of its own; the write that threw saw the
// writes before it, which run again before the others as they did.
bool SqliteDatabase::commitGroup(const Group& group) {
    try {
        if (!writer_) writer_ = open();
        Connection& connection = *writer_;
        connection.control("BEGIN IMMEDIATE");
        const Write* thrown = nullptr;
        for (const std::shared_ptr<Write>& w : group) {
            try {
                (*w->work)(connection);
            } catch (...) {
                w->failure = std::current_exception();
                thrown = w.get();
                break;
            }
        }
        if (thrown) {
            // SQLite ends the whole transaction itself on some errors (a full disk, I/O): then
            // the group's other writes fail with it.
            if (!connection.inTransaction() || group.size() == 1) std::rethrow_exception(thrown->failure);
            connection.control("ROLLBACK");
            connection.control("BEGIN IMMEDIATE");
            for (const std::shared_ptr<Write>& w : group) {
                if (w.get() == thrown) continue;
                connection.control("SAVEPOINT one_write");
                try {
                    (*w->work)(connection);
                } catch (...) {
                    w->failure = std::current_exception();
                    if (!connection.inTransaction()) throw;
                    connection.control("ROLLBACK TO one_write");
                }
                connection.control("RELEASE one_write");
            }
        }
        connection.control("COMMIT");
        return true;
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        for (const std::shared_ptr<Write>& w : group)
            if (!w->failure) w->failure = failure;
        try {
            if (writer_ && writer_->inTransaction()) writer_->control("ROLLBACK");
        } catch (const DatabaseError&) {
            writer_.reset();  // closed, and opened anew for the next group; the first error stands
        }
        return false;
    }
}

// The log is one file: a sync through any connection's handle puts all of it on the disk, and
// the syncs of two groups run at once while writer_ writes the next.
void SqliteDatabase::syncGroup(const Group& group) {
    try {
        Held connection = take();
        connection->syncLog();
        pool_.giveBack(std::move(connection));
    } catch (const DatabaseError&) {
        // Committed, but not known to be on the disk: its callers are told it failed, and the
        // client sends it again.
        for (const std::shared_ptr<Write>& w : group)
            if (!w->failure) w->failure = std::current_exception();
    }
}

}  // namespace service
