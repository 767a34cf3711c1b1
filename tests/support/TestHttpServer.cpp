/*
 * Runs an HTTP server on a loopback port, records each GET and POST it gets and answers with the
 * handler set for that method and path. A request goes through answer on a library thread: it is
 * recorded, its handler makes the reply, and park may keep that reply back before it is written. A
 * reply waits for its path to be released and for its delay to pass, measured in real time or,
 * once peer has been called, on a clock that advanced moves. The test's thread and the library's
 * threads share this state under one mutex.
 */
#include "support/TestHttpServer.hpp"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace testsupport {

namespace {

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// HTTP header names ignore case. Texts of different length are never equal, so a prefix does not
// match.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowered(x) == lowered(y); });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A malformed escape is kept as it was, so a test sees exactly what the client sent.
std::string decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            // For example %4A gives 4 * 16 + 10 = 74, the letter J. Moving i by two here and by
            // one in the loop passes the whole escape.
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// httplib adds the connection's addresses to the headers; they never came from the client.
bool isPseudoHeader(std::string_view name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

}  // namespace

// When a header was sent more than once, the first one in the recorded order is returned.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    const auto it = std::ranges::find_if(headers, [&](const auto& h) { return equalsIgnoringCase(h.first, name); });
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

// Keeps the order and any repeated names. For example "a=1&&b&c=x=y" gives a with "1", b with an
// empty value and c with "x=y": empty pairs are skipped and only the first equals sign splits.
Fields TestHttpServer::parseForm(std::string_view encoded) {
    Fields fields;
    while (!encoded.empty()) {
        const std::size_t amp = encoded.find('&');
        const std::string_view pair = encoded.substr(0, amp);
        encoded = amp == std::string_view::npos ? std::string_view{} : encoded.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) {
            fields.emplace_back(decodeComponent(pair), "");
        } else {
            fields.emplace_back(decodeComponent(pair.substr(0, eq)), decodeComponent(pair.substr(eq + 1)));
        }
    }
    return fields;
}

// Held by shared_ptr so that peer can give the host a weak reference to it. The library's handlers
// use a plain pointer, which stays valid because the destructor joins the server thread before
// this goes.
struct TestHttpServer::Impl : host::headless::NetworkPeer {
    // An answer kept back: until its path is released and its wait is over.
    struct Parked {
        std::string path;
        // Copied from heldPaths on arrival and cleared only by release; while it is set, no
        // passing of time frees the answer.
        bool held = false;
        bool onVirtualClock = false;
        double due = 0;                                  // on the virtual clock
        std::chrono::steady_clock::time_point deadline;  // in real time
        // Once true the waiting thread may go on, and heldRequests no longer counts the entry even
        // if that thread has yet to remove it.
        bool free = false;
    };

    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> listenEnded = false;

    // Guards the members below. It is mutable so that const queries can lock it too.
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Handler> handlers;  // by method and path
    std::vector<RecordedRequest> received;
    std::set<std::string> heldPaths;
    std::list<Parked> parked;
    bool tied = false;
    double clock = 0;  // virtual seconds since the server was tied

    // Counts answers waiting for their delay as well as those on a held path.
    std::size_t heldRequests() const override {
        const std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::ranges::count(parked, false, &Parked::free));
    }

    void advanced(float seconds) override {
        {
            const std::lock_guard lock(mutex);
            clock += seconds;
            freeDue();
        }
        changed.notify_all();
    }

    // Freed here, on the host's thread, so the host counts them as on their way at once.
    void freeDue() {
        // The caller must hold the mutex. Answers on real time are left out, as their own threads
        // watch the deadline.
        for (Parked& p : parked)
            if (!p.held && p.onVirtualClock && clock >= p.due) p.free = true;
    }

    // Blocks the request's thread until the answer may go. With the clock at 2.0 and a delay of
    // 500 ms, due is 2.5, so two advances of 0.25 free it. The delay counts from this moment and
    // not from the release, so a path released late may answer at once.
    void park(const std::string& path, std::chrono::milliseconds delay) {
        std::unique_lock lock(mutex);
        const bool held = heldPaths.contains(path);
        if (!held && delay.count() <= 0) return;
        // A list keeps this iterator valid while other threads add and remove their own entries
        // during the wait.
        const auto it = parked.insert(parked.end(), Parked{.path = path,
                                                           .held = held,
                                                           .onVirtualClock = tied,
                                                           .due = clock + std::chrono::duration<double>(delay).count(),
                                                           .deadline = std::chrono::steady_clock::now() + delay});
        // Wakes waitUntilHeld, which looks for this new entry.
        changed.notify_all();
        while (!stopping && !it->free) {
            // Neither case has a real time to wake at, so the thread sleeps until a notification.
            // After each one the loop looks again, since a released answer may still have its
            // delay to wait out.
            if (it->held || it->onVirtualClock) {
                changed.wait(lock);
            } else if (changed.wait_until(lock, it->deadline) == std::cv_status::timeout) {
                it->free = true;
            }
        }
        parked.erase(it);
    }

    // The body comes separately from the request because the POST route reads it piece by piece
    // itself.
    void answer(const httplib::Request& request, httplib::Response& response, std::string body) {
        RecordedRequest record;
        record.method = request.method;
        record.path = request.path;
        if (const std::size_t mark = request.target.find('?'); mark != std::string::npos) {
            record.query = parseForm(std::string_view(request.target).substr(mark + 1));
        }
        for (const auto& [name, value] : request.headers) {
            if (!isPseudoHeader(name)) record.headers.emplace_back(name, value);
        }
        const auto contentType = record.header("Content-Type");
        if (contentType && contentType->starts_with("application/x-www-form-urlencoded")) {
            record.form = parseForm(body);
        }
        record.body = std::move(body);

        // The handler is copied under the lock but called without it, so it can be slow or use
        // this server's own methods without a deadlock. Recording comes first, so requests already
        // shows a request whose answer is still kept back.
        Handler handler;
        {
            const std::lock_guard lock(mutex);
            received.push_back(record);
            if (const auto it = handlers.find({record.method, record.path}); it != handlers.end()) handler = it->second;
        }
        const Reply reply =
            handler ? handler(record) : Reply(404, "no handler for " + record.method + " " + record.path);
        park(record.path, reply.delay);
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        if (reply.dropConnection) {
            // A provider that gives up makes the library close the connection mid-answer.
            response.set_content_provider(reply.body.size() + 1, reply.contentType,
                                          [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (reply.repeats > 0) {
            // The lambda owns its copy of the body and the countdown, because the library calls it
            // after answer has returned. With repeats at 3 it writes the body three times and ends
            // the stream on the fourth call.
            response.set_chunked_content_provider(reply.contentType, [body = reply.body, left = reply.repeats](
                                                                         std::size_t, httplib::DataSink& sink) mutable {
                if (left == 0) {
                    sink.done();
                    return true;
                }
                --left;
                return sink.write(body.data(), body.size());
            });
            return;
        }
        response.set_content(reply.body, reply.contentType.c_str());
    }
};

TestHttpServer::TestHttpServer() : impl_(std::make_shared<Impl>()) {
    Impl* impl = impl_.get();
    impl->server.Get(".*", [impl](const httplib::Request& request, httplib::Response& response) {
        impl->answer(request, response, request.body);
    });
    // Reading the body ourselves lifts the library's 8 KB limit on URL-encoded bodies.
    impl->server.Post(".*", [impl](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
        std::string body;
        reader([&body](const char* data, std::size_t length) {
            body.append(data, length);
            return true;
        });
        impl->answer(request, response, std::move(body));
    });

    // Binding before the thread starts makes the port known, and a failure throw, on the caller's
    // thread.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) throw std::runtime_error("TestHttpServer: no port to listen on");
    impl->thread = std::thread([impl] {
        impl->server.listen_after_bind();
        impl->listenEnded = true;
    });
    // stop() is ignored until the accept loop runs, so the destructor could not end it before then.
    while (!impl->server.is_running() && !impl->listenEnded) std::this_thread::yield();
    if (impl->listenEnded) {
        // Destroying a thread that is still joinable would end the whole program.
        impl->thread.join();
        throw std::runtime_error("TestHttpServer: the server did not start");
    }
}

TestHttpServer::~TestHttpServer() {
    {
        // Parked answers must be let go before the join: the server thread waits for its workers,
        // and a parked worker would never finish. Setting the flag under the mutex keeps a thread
        // about to sleep from missing the wake-up.
        const std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->changed.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

int TestHttpServer::port() const { return impl_->port; }

std::string TestHttpServer::url(std::string_view path) const {
    std::string result = "http://127.0.0.1:" + std::to_string(impl_->port);
    if (!path.starts_with('/')) result += '/';
    result += path;
    return result;
}

// Setting a path again replaces its handler. The path is matched exactly and without the query.
void TestHttpServer::onGet(std::string path, Handler handler) {
    const std::lock_guard lock(impl_->mutex);
    impl_->handlers[{"GET", std::move(path)}] = std::move(handler);
}

void TestHttpServer::onPost(std::string path, Handler handler) {
    const std::lock_guard lock(impl_->mutex);
    impl_->handlers[{"POST", std::move(path)}] = std::move(handler);
}

std::vector<RecordedRequest> TestHttpServer::requests() const {
    const std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

// Applies to requests that reach park from now on; an answer already waiting there for its delay
// is not held by it.
void TestHttpServer::hold(std::string path) {
    const std::lock_guard lock(impl_->mutex);
    impl_->heldPaths.insert(std::move(path));
}

void TestHttpServer::release(const std::string& path) {
    {
        const std::lock_guard lock(impl_->mutex);
        impl_->heldPaths.erase(path);
        for (Impl::Parked& p : impl_->parked)
            if (p.path == path) p.held = false;
        // A held answer may have passed its virtual due time already, and without this it would
        // stay until the clock next moved.
        impl_->freeDue();
    }
    impl_->changed.notify_all();
}

// Only held answers count, not those merely delayed. False when the timeout passes first.
bool TestHttpServer::waitUntilHeld(const std::string& path, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->changed.wait_for(lock, timeout, [&] {
        return std::ranges::any_of(impl_->parked, [&](const Impl::Parked& p) { return p.held && p.path == path; });
    });
}

std::weak_ptr<host::headless::NetworkPeer> TestHttpServer::peer() {
    const std::lock_guard lock(impl_->mutex);
    // Answers parked from now on measure their delay on the virtual clock; those already waiting
    // keep to real time. The weak reference does not keep the server's state alive.
    impl_->tied = true;
    return impl_;
}

}  // namespace testsupport
