/*
 * Forks and executes a program with both output streams led into one pipe, which the parent reads
 * as a FILE. Whatever waitForLine or exitStatus reads also gathers in seen_. The kill method,
 * exitStatus and the destructor collect the child through wait, which remembers its status.
 */
#include "support/StartedProgram.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>

namespace testsupport {

StartedProgram::StartedProgram(const std::vector<std::string>& arguments) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        ::close(ends[0]);
        ::close(ends[1]);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(ends[1]);
    // With the parent's write end closed, reading meets the end of the output once no process
    // holds the other end any more.
    output_ = ::fdopen(ends[0], "r");
}

StartedProgram::~StartedProgram() {
    if (pid_ > 0 && !waited_) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    if (output_) std::fclose(output_);
}

bool StartedProgram::waitForLine(const std::string& fragment) {
    std::array<char, 4096> line{};
    while (output_ && std::fgets(line.data(), static_cast<int>(line.size()), output_)) {
        seen_ += line.data();
        if (std::string(line.data()).find(fragment) != std::string::npos) return true;
    }
    return false;
}

// False for a program that had already ended by itself, since its own exit status is what wait
// returns then.
bool StartedProgram::kill() {
    ::kill(pid_, SIGKILL);
    const int status = wait();
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void StartedProgram::signal(int number) { ::kill(pid_, number); }

int StartedProgram::exitStatus() {
    // The rest of the output first: a program that fills the pipe would never end otherwise.
    std::array<char, 4096> chunk{};
    while (output_ && std::fgets(chunk.data(), static_cast<int>(chunk.size()), output_)) seen_ += chunk.data();
    const int status = wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int StartedProgram::wait() {
    // A child can be collected only once, so later calls get the stored status.
    if (!waited_) {
        ::waitpid(pid_, &status_, 0);
        waited_ = true;
    }
    return status_;
}

}  // namespace testsupport
