#pragma once
// A real HTTP server on 127.0.0.1 for tests: it answers with the handlers a test registers and
// records every request it received. Handlers run on the server's threads.
//
// Tied to a headless host (host.tieNetwork(server.peer())), its answers arrive between two
// frames, and the waits it is told to make count the host's virtual time, not real time. An
// answer whose client gave up still counts as held back until it is due or released.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/headless/NetworkPeer.hpp"

namespace testsupport {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
    std::string method;
    std::string path;  // without the query
    Fields query;      // decoded, in order
    // Names as sent, grouped by name: the server library keeps neither arrival order nor headers
    // with an empty value.
    Fields headers;
    std::string body;  // raw
    Fields form;       // a URL-encoded body decoded, in order; empty for other bodies

    std::optional<std::string> header(std::string_view name) const;  // name ignores case
};

struct Reply {
    Reply() = default;
    explicit Reply(std::string text) : body(std::move(text)) {}
    Reply(int code, std::string text, std::string type = "text/plain")
        : status(code), body(std::move(text)), contentType(std::move(type)) {}

    Reply withHeader(std::string name, std::string value) && {
        headers.emplace_back(std::move(name), std::move(value));
        return std::move(*this);
    }
    // Waits before answering: virtual time once the server is tied to a host, real time before;
    // cut short when the server stops.
    Reply after(std::chrono::milliseconds wait) && {
        delay = wait;
        return std::move(*this);
    }
    // Sends the status line and headers, then closes the connection before the body is whole.
    Reply dropped() && {
        dropConnection = true;
        return std::move(*this);
    }

    // Sends the body `times` times over, in chunks, with no Content-Length; the answer ends
    // early when the client goes away.
    Reply repeated(std::size_t times) && {
        repeats = times;
        return std::move(*this);
    }

    int status = 200;
    std::string body;
    std::size_t repeats = 0;  // 0: the body once, with its length
    std::string contentType = "text/plain";
    Fields headers;
    std::chrono::milliseconds delay{0};
    bool dropConnection = false;
};

class TestHttpServer {
public:
    using Handler = std::function<Reply(const RecordedRequest&)>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const;
    std::string url(std::string_view path) const;  // "http://127.0.0.1:PORT/path"

    // Exact paths (no patterns); a path nobody registered answers 404.
    void onGet(std::string path, Handler handler);
    void onPost(std::string path, Handler handler);

    std::vector<RecordedRequest> requests() const;  // in arrival order

    // Answers to `path` wait until release(); waitUntilHeld tells that one is waiting. A tied
    // host runs its frames meanwhile.
    void hold(std::string path);
    void release(const std::string& path);
    bool waitUntilHeld(const std::string& path, std::chrono::milliseconds timeout) const;

    // For HeadlessHost::tieNetwork; from then on the server's waits count virtual time.
    std::weak_ptr<host::headless::NetworkPeer> peer();

    // application/x-www-form-urlencoded → fields in order ("+" is a space).
    static Fields parseForm(std::string_view encoded);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace testsupport
