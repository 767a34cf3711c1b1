#pragma once
// The service's log: whole lines, one at a time from any thread. Lines never hold a request's
// body, a password, an answer or a token; whoever writes one sees to that.
//
// A line leaves in one write(2), so the lines of another writer of the same stream (a second
// service on the terminal or pipe, a command run beside it, the sanitizers) fall between lines,
// never inside one.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace service {

class ServiceLog {
public:
    using Sink = std::function<void(std::string_view line)>;

    explicit ServiceLog(Sink sink = standardError());

    void write(std::string_view line);

    // Each line on standard error after the UTC time.
    static Sink standardError();
    // Each line on this open file descriptor after the UTC time; a line that cannot be written
    // is lost, never a request.
    static Sink toDescriptor(int descriptor);

private:
    std::mutex mutex_;
    Sink sink_;
};

}  // namespace service
