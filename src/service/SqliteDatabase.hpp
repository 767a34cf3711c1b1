#pragma once
// The embedded backend: one SQLite file in WAL mode, with foreign keys on and every write
// synced before its transaction returns. Connections are kept in a pool, one per transaction
// running at a time, each with its prepared statements; writers queue here rather than in
// SQLite's busy handler, which stays for other processes (an operator's command).

#include <memory>
#include <mutex>
#include <string>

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

    std::unique_ptr<Connection> take();

    std::string path_;
    ConnectionPool<Connection> pool_;
    std::mutex writeMutex_;
};

}  // namespace service
