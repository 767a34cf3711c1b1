// Http in the browser, on the page's fetch(). Emscripten's own fetch library is not used: in the
// Emscripten this build uses, closing a running fetch does not stop its XMLHttpRequest, which
// later writes into the freed fetch, so neither an abort nor the size cap could stop a transfer;
// and a malformed URL throws out of it instead of failing the request.
//
// The browser works between frames. What it finishes waits on the JavaScript side until poll()
// takes it, so callers see a request finish at the same point of the frame as on the desktop.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/Http.hpp"
#include "host/HttpCommon.hpp"

namespace {

// A transfer's state on the JavaScript side, as fs_http_state tells it.
enum TransferState : int {
    kRunning = 0,
    kAnswered = 1,  // an HTTP answer of any status, whole
    kFailed = 2,    // no answer, or one cut off; the detail says why
    kTooLarge = 3,  // the answer went past the cap and was cut off
};

}  // namespace

// Starts a fetch and returns its id. `headers` is name, value, ..., null. `body` is null for a
// GET. No credentials go along: the service is on another origin and needs none; the browser
// cache stays out of it as curl has none.
// clang-format off
EM_JS(int, fs_http_start, (const char* method, const char* url, const char* const* headers, const char* body,
                           std::size_t bodySize, double maxBytes), {
    var http = Module.fsHttp || (Module.fsHttp = {next: 1, live: new Map()});
    var id = http.next++;
    var entry = {state: 0, status: 0, detail: "", body: null, controller: new AbortController()};
    http.live.set(id, entry);
    var settle = function(state, detail) {
        if (http.live.get(id) !== entry || entry.state !== 0) return;
        entry.state = state;
        entry.detail = detail;
    };
    var fail = function(error) { settle(2, String((error && error.message) || error)); };
    var tooLarge = function() {
        settle(3, "");
        entry.controller.abort();
    };
    try {
        var pairs = [];
        for (var at = headers >> 2; HEAPU32[at]; at += 2)
            pairs.push([UTF8ToString(HEAPU32[at]), UTF8ToString(HEAPU32[at + 1])]);
        var init = {method: UTF8ToString(method), headers: pairs, credentials: "omit", cache: "no-store",
                    redirect: "follow", signal: entry.controller.signal};
        if (body) init.body = HEAPU8.slice(body, body + bodySize);
        fetch(UTF8ToString(url), init).then(function(response) {
            entry.status = response.status;
            if (Number(response.headers.get("Content-Length")) > maxBytes) return tooLarge();
            if (!response.body) return settle(1, response.statusText);
            var reader = response.body.getReader();
            var chunks = [];
            var size = 0;
            var next = function() {
                return reader.read().then(function(part) {
                    if (part.done) {
                        entry.body = new Uint8Array(size);
                        var offset = 0;
                        chunks.forEach(function(chunk) { entry.body.set(chunk, offset); offset += chunk.length; });
                        return settle(1, response.statusText);
                    }
                    size += part.value.length;
                    if (size > maxBytes) return tooLarge();
                    chunks.push(part.value);
                    return next();
                });
            };
            return next();
        }).catch(fail);
    } catch (error) {
        fail(error);
    }
    return id;
});

EM_JS(int, fs_http_state, (int id), { return Module.fsHttp.live.get(id).state; });
EM_JS(int, fs_http_status, (int id), { return Module.fsHttp.live.get(id).status; });
EM_JS(std::size_t, fs_http_body_size, (int id), {
    var entry = Module.fsHttp.live.get(id);
    return entry.body ? entry.body.length : 0;
});
EM_JS(std::size_t, fs_http_detail_size, (int id), { return lengthBytesUTF8(Module.fsHttp.live.get(id).detail) + 1; });

// Copies out a finished transfer's body and detail (the status text, or why it failed), then forgets it.
EM_JS(void, fs_http_take, (int id, char* body, char* detail, std::size_t detailSize), {
    var entry = Module.fsHttp.live.get(id);
    if (entry.body) HEAPU8.set(entry.body, body);
    stringToUTF8(entry.detail, detail, detailSize);
    Module.fsHttp.live.delete(id);
});

// Stops a running transfer for good: whatever the browser still reports of it is dropped.
EM_JS(void, fs_http_abort, (int id), {
    var entry = Module.fsHttp.live.get(id);
    Module.fsHttp.live.delete(id);
    entry.controller.abort();
});
// clang-format on

namespace host {

struct Http::Impl {
    struct Transfer {
        int id;
        std::shared_ptr<WebRequest> request;
    };

    Log* log = nullptr;
    std::vector<Transfer> transfers;

    // Hands back the request so the caller can finish it after the transfer is gone.
    std::shared_ptr<WebRequest> abort(std::vector<Transfer>::iterator it) {
        fs_http_abort(it->id);
        std::shared_ptr<WebRequest> request = std::move(it->request);
        transfers.erase(it);
        return request;
    }
};

Http::Http(Log* log) : impl_(std::make_unique<Impl>()) { impl_->log = log; }

Http::~Http() {
    while (!impl_->transfers.empty()) {
        const std::shared_ptr<WebRequest> request = impl_->abort(impl_->transfers.begin());
        request->finish(0, "Request aborted: the HTTP client was closed", {});
    }
}

std::shared_ptr<WebRequest> Http::start(std::string url, std::string body, bool isPost, const Headers& headers) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    std::vector<const char*> pairs;
    bool callerSetsType = false;
    for (const auto& [name, value] : headers) {
        pairs.push_back(name.c_str());
        pairs.push_back(value.c_str());
        callerSetsType = callerSetsType || sameHeaderName(name, "Content-Type");
    }
    // A form type is one the browser sends across origins without asking the server first.
    if (isPost && !callerSetsType) {
        pairs.push_back("Content-Type");
        pairs.push_back("application/x-www-form-urlencoded");
    }
    pairs.push_back(nullptr);

    const int id = fs_http_start(isPost ? "POST" : "GET", request->url().c_str(), pairs.data(),
                                 isPost ? body.data() : nullptr, body.size(), static_cast<double>(kMaxBodyBytes));
    request->owner_ = this;
    impl_->transfers.push_back({id, request});
    return request;
}

void Http::poll() {
    std::vector<Impl::Transfer>& transfers = impl_->transfers;
    for (auto it = transfers.begin(); it != transfers.end();) {
        const auto state = static_cast<TransferState>(fs_http_state(it->id));
        if (state == kRunning) {
            ++it;
            continue;
        }
        long status = fs_http_status(it->id);
        std::string body(fs_http_body_size(it->id), '\0');
        std::string detail(fs_http_detail_size(it->id), '\0');
        fs_http_take(it->id, body.data(), detail.data(), detail.size());
        detail.pop_back();

        const std::shared_ptr<WebRequest> request = std::move(it->request);
        it = transfers.erase(it);
        std::optional<std::string> error;
        if (state == kTooLarge) {
            error = refuseLargeAnswer(impl_->log, request->url());
            body.clear();
        } else if (state == kFailed) {
            // The browser keeps the cause of a network failure to itself; the URL at least tells where.
            error = "Request to " + request->url() + " failed: " + detail;
            body.clear();
        } else if (status >= 400) {
            error = "HTTP " + std::to_string(status) + (detail.empty() ? "" : " " + detail);
        }
        request->finish(status, std::move(error), std::move(body));
    }
}

bool Http::idle() const { return impl_->transfers.empty(); }

std::size_t Http::running() const { return impl_->transfers.size(); }

// A page cannot add a certificate authority: the browser's own trust store decides for every request.
void Http::setCaFile(std::string) {}

void Http::cancel(WebRequest& request) {
    const auto it = std::find_if(impl_->transfers.begin(), impl_->transfers.end(),
                                 [&](const Impl::Transfer& t) { return t.request.get() == &request; });
    if (it == impl_->transfers.end()) return;
    // Kept until the transfer is gone: it may be the last reference to the request.
    const std::shared_ptr<WebRequest> keep = impl_->abort(it);
}

}  // namespace host
