#pragma once
// The shared backend: a PostgreSQL database that several services may use at once. Writes run
// serializable and reads on one snapshot, so each sees what it would have seen had they run one
// at a time; a transaction that loses a conflict is rolled back and run again. Connections are
// kept in a pool, each with its prepared statements; one the server closed is replaced.

#include <memory>
#include <string>

#include "service/ConnectionPool.hpp"
#include "service/Database.hpp"

namespace service {

class PostgresDatabase : public Database {
public:
    // `address` is a libpq URL ("postgresql://user@host:5432/companion"); at most `connections`
    // are open to it at once. Throws DatabaseError.
    PostgresDatabase(std::string address, std::size_t connections);
    ~PostgresDatabase() override;

    std::string_view dialect() const override { return "postgresql"; }
    void transact(Access access, const std::function<void(SqlTransaction&)>& work) override;

    // How often a transaction that keeps losing conflicts is run before its error stands.
    static constexpr int kRuns = 50;

private:
    class Connection;

    using Held = ConnectionPool<Connection>::Held;

    Held take();
    // Gives back a connection whose transaction failed once it is rolled back; closes it when it
    // cannot be (the server is gone).
    void rollBack(Held connection);

    std::string address_;
    ConnectionPool<Connection> pool_;
};

}  // namespace service
