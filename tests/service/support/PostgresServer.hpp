#pragma once
// Debian's PostgreSQL server for the service's tests, in a temporary folder of its own: made by
// initdb, reached only through a unix socket in that folder, started by the first test of the
// program that needs it and stopped and removed when the program's tests end (a gtest
// Environment), whether they failed or not. As root (CI) the server runs as nobody, since
// PostgreSQL refuses root; it gets SIGQUIT should the test program die first.

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace servicetest {

class PostgresServer {
public:
    // The test program's one server, started at the first call. Throws std::runtime_error when
    // it cannot be started (PostgreSQL not installed: the test fails, it is never skipped).
    static PostgresServer& shared();
    static void stopShared();

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // The libpq URL of a new, empty database, dropped when the test that asked for it ends.
    std::string freshDatabase();
    void dropDatabases();
    // Runs one statement on the server's maintenance database, as its superuser.
    void runAsAdministrator(const std::string& sql);

private:
    std::string urlOf(const std::string& database) const;

    testsupport::TempFolder folder_{"companion-postgres"};
    pid_t server_ = -1;
    int made_ = 0;
    std::vector<std::string> databases_;
};

}  // namespace servicetest
