/*
 * Runs a program as a child process and learns its port by polling the file its output goes to.
 * The constructor returns once the port is known or throws, so the other methods work on a started
 * child. Its memory and processor time are read from Linux's /proc under `pid_`, which is -1
 * whenever there is no child left to signal or wait for.
 */
#include "ChildServer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

ChildServer::ChildServer(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                         const std::string& marker, std::chrono::seconds patience) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in the order added: standard output is already the file here, so standard
    // error joins it and shows in the error text below.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);

    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(output);
        // The whole file is read afresh each time, so a marker written in two pieces is still
        // found.
        const std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (const auto at = seen.find(marker); at != std::string::npos) {
            port_ = std::stoi(seen.substr(at + marker.size()));
            return;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has reaped the child, so its number may pass to another process and must not
            // be signalled.
            pid_ = -1;
            throw std::runtime_error(arguments[0] + " ended before it listened: " + seen);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A constructor that throws gets no destructor call, so the child is ended here.
    stop();
    throw std::runtime_error(arguments[0] + " did not say its port");
}

ChildServer::~ChildServer() { stop(); }

void ChildServer::stop() {
    // kill with 0 or -1 would signal a whole group of processes, or every one it may.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

double ChildServer::statusMegabytes(const std::string& field) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);) {
        // The colon keeps a field from matching a longer name. "VmRSS:    2048 kB" gives 2.0; a
        // missing field or file gives 0.
        if (!line.starts_with(field + ":")) continue;
        std::istringstream kilobytes(line.substr(field.size() + 1));
        double kb = 0;
        kilobytes >> kb;
        return kb / 1024.0;
    }
    return 0;
}

double ChildServer::peakMegabytes() const { return statusMegabytes("VmHWM"); }

double ChildServer::residentMegabytes() const { return statusMegabytes("VmRSS"); }

// Writing 5 to clear_refs sets the process's peak back to its present size.
void ChildServer::resetPeak() const { std::ofstream("/proc/" + std::to_string(pid_) + "/clear_refs") << "5"; }

double ChildServer::cpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which ends at the last ')': utime and stime are the
    // 12th and 13th of them.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
        if (i >= 12) ticks += std::stod(field);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}
