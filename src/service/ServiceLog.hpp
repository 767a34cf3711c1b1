#pragma once
// The service's log: whole lines, one at a time from any thread. Lines never hold a request's
// body, a password, an answer or a token; whoever writes one sees to that.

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

private:
    std::mutex mutex_;
    Sink sink_;
};

}  // namespace service
