#pragma once
// The embedded backend: one SQLite file in WAL mode, with foreign keys on and every write
// synced before its transaction returns. Connections are kept in a pool, one per transaction
// running at a time, each with its prepared statements; writers queue here rather than in
// SQLite's busy handler, which stays for other processes (an operator's command).
//
// Writes, the exclusive ones among them, are committed in groups: a sync costs far more than
// a request's statements, so the writes that queued while one group was being committed go
// into the next transaction together, each in a savepoint of its own. A write that throws is
// rolled back alone; each caller returns once the transaction holding its write is committed
// and synced. The sync of one group runs while the next is written, so other transactions may
// read a group's writes a moment before they are on the disk; its callers hear of them only
// after.
//
// The log is copied back into the database by a thread of its own once it has grown, rather
// than by the commit that grew it, so no answer waits for that copy and its sync.

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/ConnectionPool.hpp"
#include "service/Database.hpp"

namespace service {

class SqliteDatabase : public Database {
public:
    // Makes the file (and its folder) when missing. Throws DatabaseError.
    explicit SqliteDatabase(std::string path);
    ~SqliteDatabase() override;

    std::string_view dialect() const override { return "sqlite"; }
    void transact(Access access, const std::function<void(SqlTransaction&)>& work) override;

private:
    class Connection;
    struct Write {
        const std::function<void(SqlTransaction&)>* work;
        std::exception_ptr failure;
        bool taken = false;  // into a group
        bool done = false;
        std::condition_variable wake;
    };

    using Held = ConnectionPool<Connection>::Held;

    Held take();
    void write(const std::function<void(SqlTransaction&)>& work);
    // The connection that committed the group, none when it failed (each write told why).
    Held commitGroup(const std::vector<Write*>& group);
    void syncGroup(Held connection, const std::vector<Write*>& group);

    std::string path_;
    ConnectionPool<Connection> pool_;
    std::mutex writesMutex_;
    std::vector<Write*> queued_;
    bool committing_ = false;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace service
