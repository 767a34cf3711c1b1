#pragma once
// The embedded backend: one SQLite file in WAL mode, with foreign keys on and every write
// synced before its transaction returns. Connections are kept in a pool, one per transaction
// running at a time, each with its prepared statements; writers queue here rather than in
// SQLite's busy handler, which stays for other processes (an operator's command).
//
// Writes, the exclusive ones among them, are committed in groups by a thread of their own: a
// sync costs far more than a request's statements, so the writes that queued while one group
// was being committed go into the next transaction together. A write that throws is rolled back alone (the others run
// again without it); each caller returns once the transaction holding its write is committed
// and synced. The sync of one group runs while the next is written, so other transactions may
// read a group's writes a moment before they are on the disk; its callers hear of them only
// after.
//
// The log is copied back into the database by a thread of its own once it has grown, rather
// than by the commit that grew it, so no answer waits for that copy and its sync; once it is
// long, the writes wait between two groups for the last of a copy, and the log starts over.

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
    struct Write;
    using Group = std::vector<std::shared_ptr<Write>>;
    // A write's caller waits on its state, which the committer sets, or the caller that syncs its
    // group: each holds the write, so it may be woken after its caller has gone. The wait sleeps
    // at once: std::atomic's wait yields the processor a few times first, and with a caller
    // waiting milliseconds that is a switch of threads each time, for nothing.
    struct Write {
        enum State { Waiting, Syncing, Done };
        explicit Write(const std::function<void(SqlTransaction&)>& w) : work(&w) {}
        void set(State to);
        State awaited();  // once it is no longer Waiting
        const std::function<void(SqlTransaction&)>* work;
        std::exception_ptr failure;
        Group syncs;  // the group committed, which this write's caller syncs and then answers

    private:
        std::mutex mutex_;
        std::condition_variable changed_;
        State state_ = Waiting;
    };

    using Held = ConnectionPool<Connection>::Held;

    std::unique_ptr<Connection> open();
    Held take();
    void write(const std::function<void(SqlTransaction&)>& work);
    void commitQueued();  // the committer's thread, until stopping_
    // False when the group failed (each write told why).
    bool commitGroup(const Group& group);
    void syncGroup(const Group& group);

    std::string path_;
    ConnectionPool<Connection> pool_;
    std::mutex writesMutex_;
    std::condition_variable writesQueued_;
    Group queued_;
    bool committerIdle_ = false;
    bool stopping_ = false;
    // The committer's own connection: its cache of the file stays good from one group to the
    // next, which no other connection writes between.
    std::unique_ptr<Connection> writer_;
    std::thread committer_;
    std::mutex groupMutex_;  // held over each group's commit, and by a checkpoint that holds them
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    int logFrames_ = 0;  // as the last commit left it
    bool checkpointStopping_ = false;
    std::thread checkpointer_;
};

}  // namespace service
