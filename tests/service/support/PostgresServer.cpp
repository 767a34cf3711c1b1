#include "service/support/PostgresServer.hpp"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

namespace servicetest {

namespace {

constexpr const char* kSuperuser = "companion";

std::string logOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The account the server runs as: this one, or nobody when this one is root.
struct Account {
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
};

Account serverAccount() {
    Account account;
    if (account.uid != 0) return account;
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) throw std::runtime_error("no user nobody to run PostgreSQL as");
    return {nobody->pw_uid, nobody->pw_gid};
}

// Starts `arguments` as `account` with its output appended to `log`. The child calls only what
// is safe between fork and exec in a program with threads.
pid_t start(const std::vector<std::string>& arguments, const Account& account, const std::filesystem::path& log,
            bool dieWithParent) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string logPath = log.string();
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child > 0) return child;
    if (::getuid() != account.uid &&
        (::setgroups(0, nullptr) != 0 || ::setgid(account.gid) != 0 || ::setuid(account.uid) != 0))
        ::_exit(126);
    // After the change of user, which clears it.
    if (dieWithParent && (::prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || ::getppid() != parent)) ::_exit(126);
    const int out = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(out, STDERR_FILENO) < 0) ::_exit(126);
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0) ::_exit(126);
    ::closefrom(3);  // no pipe of another test's program stays open in the server
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

int waitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

struct Connection {
    explicit Connection(const std::string& url) : pg(PQconnectdb(url.c_str())) {}
    ~Connection() { PQfinish(pg); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    PGconn* pg;
};

std::unique_ptr<PostgresServer>& sharedServer() {
    static std::unique_ptr<PostgresServer> server;
    return server;
}

class DropAtTestEnd : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (!sharedServer()) return;
        try {
            sharedServer()->dropDatabases();
        } catch (const std::exception& e) {
            // Too late to fail the test; what is left goes with the server's folder at the end.
            std::cerr << "the databases of " << test.name() << " stay: " << e.what() << '\n';
        }
    }
};

// Stops the shared server once the program's tests are done, failed or not.
class StopAtTheEnd : public ::testing::Environment {
public:
    void SetUp() override { ::testing::UnitTest::GetInstance()->listeners().Append(new DropAtTestEnd); }
    void TearDown() override { PostgresServer::stopShared(); }
};

[[maybe_unused]] ::testing::Environment* const kStopAtTheEnd = ::testing::AddGlobalTestEnvironment(new StopAtTheEnd);

}  // namespace

PostgresServer& PostgresServer::shared() {
    auto& server = sharedServer();
    if (!server) server = std::make_unique<PostgresServer>();
    return *server;
}

void PostgresServer::stopShared() { sharedServer().reset(); }

PostgresServer::PostgresServer() {
    const Account account = serverAccount();
    if (::chown(folder_.path().c_str(), account.uid, account.gid) != 0)
        throw std::runtime_error("cannot give " + folder_.path().string() + " to the server's user");
    const std::string bin = FS_POSTGRES_BIN;
    const std::filesystem::path data = folder_.path() / "data";
    const std::filesystem::path log = folder_.path() / "server.log";
    if (!std::filesystem::exists(bin + "/initdb") || !std::filesystem::exists(bin + "/postgres"))
        throw std::runtime_error("PostgreSQL is not installed in " + bin + " (tools/setup.sh installs it)");
    // UTF-8 whatever the machine's locale, as a production database is.
    const int made =
        waitFor(start({bin + "/initdb", "--pgdata", data.string(), "--username", kSuperuser, "--auth", "trust",
                       "--encoding", "UTF8", "--locale", "C.UTF-8", "--no-sync", "--no-instructions"},
                      account, log, false));
    if (!WIFEXITED(made) || WEXITSTATUS(made) != 0) throw std::runtime_error("initdb failed:\n" + logOf(log));
    // Durability is not under test: a crash of the machine loses only a test's database.
    server_ = start({bin + "/postgres", "-D", data.string(), "-c", "listen_addresses=", "-c",
                     "unix_socket_directories=" + folder_.path().string(), "-c", "fsync=off", "-c",
                     "synchronous_commit=off", "-c", "full_page_writes=off"},
                    account, log, true);
    // The limit only catches a server that never comes up; a loaded machine takes seconds.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const std::string url = urlOf("postgres");
    while (PQping(url.c_str()) != PQPING_OK) {
        int status = 0;
        if (::waitpid(server_, &status, WNOHANG) == server_) {
            server_ = -1;
            throw std::runtime_error("the PostgreSQL server ended at its start:\n" + logOf(log));
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(server_, SIGQUIT);
            waitFor(server_);
            server_ = -1;
            throw std::runtime_error("the PostgreSQL server did not start:\n" + logOf(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

PostgresServer::~PostgresServer() {
    if (server_ < 0) return;
    ::kill(server_, SIGINT);  // fast shutdown: the connections still open are ended
    waitFor(server_);
}

std::string PostgresServer::urlOf(const std::string& database) const {
    return "postgresql://" + std::string(kSuperuser) + "@/" + database + "?host=" + folder_.path().string();
}

void PostgresServer::runAsAdministrator(const std::string& sql) {
    const Connection admin(urlOf("postgres"));
    if (PQstatus(admin.pg) != CONNECTION_OK)
        throw std::runtime_error(std::string("cannot reach the test server: ") + PQerrorMessage(admin.pg));
    const std::unique_ptr<PGresult, void (*)(PGresult*)> result(PQexec(admin.pg, sql.c_str()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
}

std::string PostgresServer::freshDatabase() {
    const std::string name = "companion_" + std::to_string(++made_);
    runAsAdministrator("CREATE DATABASE " + name);
    databases_.push_back(name);
    return urlOf(name);
}

void PostgresServer::dropDatabases() {
    // FORCE ends the connections still open, such as those of a service the test started.
    for (const std::string& name : databases_) runAsAdministrator("DROP DATABASE " + name + " WITH (FORCE)");
    databases_.clear();
}

}  // namespace servicetest
