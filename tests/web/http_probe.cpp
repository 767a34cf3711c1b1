// Runs host::Http in the browser against a local server and prints what each request ended as,
// for the browser test to check. The page sets Module.arguments = [server, nowhere]: the server's
// base URL (another port than the page's, so every request is cross-origin) and a base URL where
// nothing listens. One request at a time, each on an Http of its own, polled once per frame.
//
// Printed to the console, one line per case, then "PROBE DONE":
//   PROBE {"case":…,"status":…,"error":…,"body":…,"bytes":…,"log":[…],"idle":…}
// error is null when the request succeeded; body is text() when it holds at most 256 bytes
// (lower-case hex of bytes() for "picture"), else null; bytes is the size of bytes(); log holds
// the lines the case added to the log; idle is Http::idle() right after the request finished
// (true when the case closed its Http).
//
// The server answers every request with Access-Control-Allow-Origin: *, and
//   GET  /hello        200 "hello from the server"
//   POST /echo         200, the request's Content-Type, "\n", then the request's body as it came
//   GET  /missing      404 "no such thing"
//   GET  /fail         500 "boom"
//   GET  /redirect     302, Location: /hello
//   GET  /partial      200 and the first bytes "partial" of a body it never ends
//   GET  /slow         nothing, ever (held until the server stops)
//   GET  /at-cap       200, 8388608 bytes "a" with Content-Length
//   GET  /big          200, 8388609 bytes "b" with Content-Length
//   GET  /big-chunked  200, chunked with no Content-Length, 144 pieces of 65536 bytes "c"
//   GET  /picture.png  200 image/png, the bytes 89 50 4E 47 0D 0A 1A 0A 00 00 00 0D 49 48 44 52 FF 00 7F
//   OPTIONS /headers   204, Access-Control-Allow-Headers: Authorization, X-Game-Id
//   GET  /headers      200, the request's Authorization header, "|", its X-Game-Id header
//   OPTIONS elsewhere  403 with no CORS headers: a request that asks first when it need not fails
//
// Expected lines (S is the server's base URL, N the nowhere URL; "…" is any text):
//   case               status error                                                      body
//   get                200    null                                                       "hello from the server"
//   post               200    null   "application/x-www-form-urlencoded\nname=ni%C3%B1o%20%26%20co&score=3%2F4
//                                     &note=a%2Bb%3Dc~d_e.f-g&empty=" (one line, no break)
//   not-found          404    "HTTP 404 Not Found"                                       "no such thing"
//   server-error       500    "HTTP 500 Internal Server Error"                           "boom"
//   redirect           200    null                                                       "hello from the server"
//   unreachable        0      "Request to N/nothing failed: …"                           ""
//   bad-url            0      "Request to http://[::1/ failed: …"                        ""
//   abort-midway       0      "gave up"                                                  ""
//   slow               0      "no answer in time"                                        ""
//   at-cap             200    null                                       null, bytes 8388608, log []
//   too-large          200    "the answer is larger than 8388608 bytes"                  "", bytes 0,
//                             log ["HTTP request to S/big failed: the answer is larger than 8388608 bytes"]
//   too-large-chunked  200    "the answer is larger than 8388608 bytes"                  "", bytes 0,
//                             log ["HTTP request to S/big-chunked failed: the answer is larger than 8388608 bytes"]
//   picture            200    null                            "89504e470d0a1a0a0000000d49484452ff007f", bytes 19
//   header             200    null                                                       "Bearer a.b.c|fraction-shake"
//   client-closed      0      "Request aborted: the HTTP client was closed"              ""
// Every line has idle true, and log [] unless given above. A request still running after 3600
// polls ends its case with the error "probe: no answer after 3600 polls".
// abort-midway aborts after 30 polls, slow after 120, client-closed destroys its Http after 30:
// the server sees each of those connections closed before it answered. The only preflight
// (OPTIONS) the server sees is the one for /headers: plain GETs and form POSTs need none.

#include <emscripten/emscripten.h>

#include <boost/json.hpp>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/Http.hpp"
#include "host/Log.hpp"
#include "host/WebRequest.hpp"

namespace {

constexpr int kMaxPolls = 3600;
constexpr std::size_t kShownBodyBytes = 256;

// What the probe does to a request still running after `polls` polls.
enum class Then { Wait, Abort, CloseClient };

struct Case {
    std::string name;
    std::function<std::shared_ptr<host::WebRequest>(host::Http&)> start;
    Then then = Then::Wait;
    int polls = 0;
    std::string reason;  // of an abort
    bool hexBody = false;
};

std::string hex(const std::vector<unsigned char>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

std::vector<Case> casesFor(const std::string& server, const std::string& nowhere) {
    const auto get = [](std::string url, host::Headers headers = {}) {
        return
            [url = std::move(url), headers = std::move(headers)](host::Http& http) { return http.get(url, headers); };
    };
    const host::FormFields form = {
        {"name", "ni\xC3\xB1o & co"}, {"score", "3/4"}, {"note", "a+b=c~d_e.f-g"}, {"empty", ""}};
    return {
        {"get", get(server + "/hello")},
        {"post", [url = server + "/echo", form](host::Http& http) { return http.post(url, form); }},
        {"not-found", get(server + "/missing")},
        {"server-error", get(server + "/fail")},
        {"redirect", get(server + "/redirect")},
        {"unreachable", get(nowhere + "/nothing")},
        {"bad-url", get("http://[::1/")},
        {"abort-midway", get(server + "/partial"), Then::Abort, 30, "gave up"},
        {"slow", get(server + "/slow"), Then::Abort, 120, "no answer in time"},
        {"at-cap", get(server + "/at-cap")},
        {"too-large", get(server + "/big")},
        {"too-large-chunked", get(server + "/big-chunked")},
        {"picture", [url = server + "/picture.png"](host::Http& http) { return http.getPicture(url); }, Then::Wait, 0,
         "", true},
        {"header", get(server + "/headers", {{"Authorization", "Bearer a.b.c"}, {"X-Game-Id", "fraction-shake"}})},
        {"client-closed", get(server + "/slow"), Then::CloseClient, 30},
    };
}

class Probe {
public:
    Probe(const std::string& server, const std::string& nowhere) : cases_(casesFor(server, nowhere)) {
        log_.setEcho(false);
    }

    // One frame; false once every case has been printed.
    bool frame() {
        if (request_ == nullptr && !startNext()) return false;
        const Case& now = cases_[next_];
        if (http_ != nullptr) http_->poll();
        ++polls_;
        if (!request_->isDone() && polls_ == now.polls) {
            if (now.then == Then::Abort) request_->abort(now.reason);
            if (now.then == Then::CloseClient) http_.reset();
        }
        if (request_->isDone()) {
            print(now, request_->error());
        } else if (polls_ >= kMaxPolls) {
            print(now, "probe: no answer after " + std::to_string(kMaxPolls) + " polls");
        } else {
            return true;
        }
        request_.reset();
        http_.reset();
        ++next_;
        return true;
    }

private:
    bool startNext() {
        if (next_ == cases_.size()) {
            std::puts("PROBE DONE");
            return false;
        }
        http_ = std::make_unique<host::Http>(&log_);
        logBefore_ = log_.lines().size();
        polls_ = 0;
        request_ = cases_[next_].start(*http_);
        return true;
    }

    void print(const Case& c, const std::optional<std::string>& error) const {
        boost::json::object line;
        line["case"] = c.name;
        line["status"] = request_->status();
        line["error"] = error ? boost::json::value(*error) : boost::json::value(nullptr);
        if (c.hexBody) {
            line["body"] = hex(request_->bytes());
        } else if (request_->text().size() <= kShownBodyBytes) {
            line["body"] = request_->text();
        } else {
            line["body"] = nullptr;
        }
        line["bytes"] = request_->bytes().size();
        boost::json::array logged;
        for (std::size_t i = logBefore_; i < log_.lines().size(); ++i) logged.emplace_back(log_.lines()[i].text);
        line["log"] = std::move(logged);
        line["idle"] = http_ == nullptr || http_->idle();
        std::printf("PROBE %s\n", boost::json::serialize(line).c_str());
    }

    std::vector<Case> cases_;
    host::Log log_;
    std::unique_ptr<host::Http> http_;
    std::shared_ptr<host::WebRequest> request_;
    std::size_t next_ = 0;
    std::size_t logBefore_ = 0;
    int polls_ = 0;
};

std::unique_ptr<Probe> probe;

void runFrame() {
    if (!probe->frame()) {
        emscripten_cancel_main_loop();
        probe.reset();
    }
}

std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::puts(R"(PROBE {"case":"arguments","error":"usage: http-probe <server URL> <URL nothing answers at>"})");
        std::puts("PROBE DONE");
        return 1;
    }
    probe = std::make_unique<Probe>(withoutTrailingSlash(argv[1]), withoutTrailingSlash(argv[2]));
    emscripten_set_main_loop(runFrame, 0, false);
    return 0;
}
