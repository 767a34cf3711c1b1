#pragma once
// The service's log: whole lines from any thread, each handed to the sink as it is written, from
// the thread that writes it: a sink takes lines from many threads at once. Lines never hold a
// request's body, a password, an answer or a token; whoever writes one sees to that.
//
// On a descriptor, a thread of the sink's own writes the lines, so no request waits for the
// disk or for another request's line: each line is stamped and queued, and the queue leaves in
// write(2)s of whole lines, each at most PIPE_BUF bytes (a longer line alone), so the lines of
// another writer of the same stream (a second service on the terminal or pipe, a command run
// beside it, the sanitizers) fall between lines, never inside one. The sink's last copy writes
// what is queued before it goes.

#include <functional>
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
    class Writer;

    Sink sink_;
};

}  // namespace service
