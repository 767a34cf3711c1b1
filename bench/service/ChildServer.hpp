#pragma once
// A server program started for a benchmark, its output kept in a file, found on the port it says
// it listens on, and asked for its peak resident size, which can be started afresh between loads.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

class ChildServer {
public:
    // arguments[0] is the program; `marker` is the text just before the port in its output.
    // Throws std::runtime_error when it does not say its port within `patience`.
    ChildServer(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                const std::string& marker, std::chrono::seconds patience = std::chrono::seconds(60));
    ~ChildServer();  // SIGTERM, then waits for it
    ChildServer(const ChildServer&) = delete;
    ChildServer& operator=(const ChildServer&) = delete;

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    // VmHWM, in MiB, since the start or the last resetPeak.
    double peakMegabytes() const;
    double residentMegabytes() const;
    void resetPeak() const;
    // Processor time it has used, in its threads and the kernel's work for it.
    double cpuSeconds() const;

private:
    void stop();
    double statusMegabytes(const std::string& field) const;

    pid_t pid_ = -1;
    int port_ = 0;
};
