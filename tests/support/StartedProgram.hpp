#pragma once
// A program started by a test with its output (standard output and error together) in a pipe,
// so the test can follow it line by line and signal it, as a user or CI would.

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace testsupport {

class StartedProgram {
public:
    // arguments[0] is the program's path.
    explicit StartedProgram(const std::vector<std::string>& arguments);
    ~StartedProgram();  // kills it when it still runs
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Reads the output up to a line holding `fragment`; false when the output ended first.
    bool waitForLine(const std::string& fragment);
    // Kills the program and tells whether the signal is what ended it.
    bool kill();
    void signal(int number);
    // Reads the output to its end and waits for the program to end; its exit status, or -1 when
    // a signal ended it.
    int exitStatus();
    const std::string& seen() const { return seen_; }

private:
    int wait();

    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
    FILE* output_ = nullptr;
    std::string seen_;
};

}  // namespace testsupport
