/*
 * Runs HTTP GET and POST requests without blocking, on one libcurl multi handle. Starting a
 * request builds a transfer that owns everything curl points into and queues it; bytes move only
 * while poll runs, when curl calls the body and header callbacks that fill the transfer. When curl
 * reports a transfer done, poll turns its outcome into status, error and body, drops the transfer
 * and finishes the shared WebRequest. Destroying the client finishes whatever is still in flight
 * with an error. Nothing here locks the transfer list, so calls on one client must not overlap
 * across threads.
 */
#include "host/Http.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/CappedText.hpp"
#include "host/HttpCommon.hpp"

namespace host {

namespace {

constexpr long kMaxRedirects = 5;
// Limits only the connection phase (30 seconds), not the time the whole transfer may take.
constexpr long kConnectTimeoutMs = 30'000;

// If the initialisation throws, call_once leaves the flag unset, so the next client constructed
// tries again.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("curl_global_init failed");
    });
}

// Curl holds raw pointers to this object and its buffers, so it is neither copied nor moved; the
// list keeps it by unique_ptr, which leaves its address stable when the vector grows.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string postBody;  // curl reads it in place, so it lives as long as the transfer
    std::string received;
    std::string statusLine;  // of the last response, so redirects leave the final one
    bool tooLarge = false;   // the body went past kMaxBodyBytes
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle goes first because it still refers to the header list, which curl does not
    // copy.
    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    void appendHeader(const std::string& line) {
        // On failure curl returns null and leaves the old list intact, so headerList is
        // overwritten only after the check and the destructor can still free it.
        curl_slist* grown = curl_slist_append(headerList, line.c_str());
        if (grown == nullptr) throw std::bad_alloc();
        headerList = grown;
    }
};

// Callbacks run inside curl (C): nothing may be thrown through it; returning less than given
// fails the transfer instead.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    const std::size_t length = size * count;
    Transfer& transfer = *static_cast<Transfer*>(user);
    try {
        // Content-Length is checked by curl; a body without one is counted here.
        if (!appendWithinCap(transfer.received, {data, length}, Http::kMaxBodyBytes)) {
            transfer.tooLarge = true;
            return 0;
        }
    } catch (...) {
        return 0;
    }
    return length;
}

// Called once per header line. Each response in a redirect chain begins with its own status line,
// which overwrites the last: "HTTP/1.1 302 Found" gives way to "HTTP/1.1 404 Not Found", stored
// without its line ending.
std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    const std::size_t length = size * count;
    std::string_view line(data, length);
    if (!line.starts_with("HTTP/")) return length;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    try {
        static_cast<Transfer*>(user)->statusLine.assign(line);
    } catch (...) {
        return 0;
    }
    return length;
}

}  // namespace

struct Http::Impl {
    Log* log = nullptr;
    CURLM* multi = nullptr;
    std::string caFile;
    std::vector<std::unique_ptr<Transfer>> transfers;

    std::vector<std::unique_ptr<Transfer>>::iterator find(const WebRequest& request) {
        return std::ranges::find_if(transfers, [&](const auto& t) { return t->request.get() == &request; });
    }

    std::vector<std::unique_ptr<Transfer>>::iterator find(const CURL* easy) {
        return std::ranges::find_if(transfers, [&](const auto& t) { return t->easy == easy; });
    }

    // Hands back the request so the caller can finish it after the transfer is gone.
    std::shared_ptr<WebRequest> release(std::vector<std::unique_ptr<Transfer>>::iterator it) {
        std::shared_ptr<WebRequest> request = std::move((*it)->request);
        // The handle must leave the multi handle before erase destroys the transfer and cleans the
        // handle up.
        curl_multi_remove_handle(multi, (*it)->easy);
        transfers.erase(it);
        return request;
    }
};

Http::Http(Log* log) : impl_(std::make_unique<Impl>()) {
    impl_->log = log;
    initCurlOnce();
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr) throw std::runtime_error("libcurl could not start");
}

Http::~Http() {
    // Release uses the multi handle, so that is cleaned up only once the list is empty.
    while (!impl_->transfers.empty()) {
        const std::shared_ptr<WebRequest> request = impl_->release(impl_->transfers.begin());
        request->finish(0, "Request aborted: the HTTP client was closed", {});
    }
    curl_multi_cleanup(impl_->multi);
}

// Returns a request that is either in flight or, if curl could not set it up, already finished
// with status 0 and an error.
std::shared_ptr<WebRequest> Http::start(std::string url, std::string body, bool isPost, const Headers& headers) {
    auto request = std::make_shared<WebRequest>(std::move(url));
    auto transfer = std::make_unique<Transfer>();
    transfer->easy = curl_easy_init();
    if (transfer->easy == nullptr) {
        request->finish(0, "libcurl could not create a transfer", {});
        return request;
    }
    CURL* easy = transfer->easy;
    Transfer* self = transfer.get();

    // A caller's own Expect header is kept; otherwise a POST gets "Expect:", whose missing value
    // makes curl leave out the header it would add itself.
    bool callerSetsExpect = false;
    for (const auto& [name, value] : headers) {
        // "Name:" would tell curl to drop the header; "Name;" sends it empty.
        transfer->appendHeader(value.empty() ? name + ";" : name + ": " + value);
        callerSetsExpect = callerSetsExpect || sameHeaderName(name, "Expect");
    }
    // Big bodies would otherwise wait for "100 Continue" first.
    if (isPost && !callerSetsExpect) transfer->appendHeader("Expect:");

    curl_easy_setopt(easy, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer.data());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, self);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, self);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);
    // Signals are process-wide and the program has other threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    // The limit covers redirect targets too, so a redirect to a file: URL fails the transfer.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));
    // With OpenSSL curl keeps its CA folder beside this file, so the system certificates still count.
    if (!impl_->caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, impl_->caFile.c_str());
    if (isPost) {
        // Moved into the transfer before its pointer is taken, as curl does not copy the body. The
        // explicit size lets it hold zero bytes or be empty.
        transfer->postBody = std::move(body);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody.data());
    }

    if (const CURLMcode added = curl_multi_add_handle(impl_->multi, easy); added != CURLM_OK) {
        request->finish(0, curl_multi_strerror(added), {});
        return request;
    }
    // Request and owner are set only once curl has accepted the handle; on the failure path above,
    // the transfer simply cleans itself up on return.
    transfer->request = request;
    request->owner_ = this;
    impl_->transfers.push_back(std::move(transfer));
    return request;
}

void Http::poll() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        const CURLcode result = message->data.result;
        const auto it = impl_->find(message->easy_handle);
        if (it == impl_->transfers.end()) continue;
        Transfer& transfer = **it;

        long status = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
        std::optional<std::string> error;
        std::string body = std::move(transfer.received);
        // Checked first because a body stopped by onBody reaches here as a plain write error; a
        // declared length over the limit arrives as CURLE_FILESIZE_EXCEEDED. Both give the same
        // refusal.
        if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            error = refuseLargeAnswer(impl_->log, transfer.request->url());
            body.clear();
        } else if (result != CURLE_OK) {
            // The buffer starts zeroed, so an empty one means curl wrote no detail and the generic
            // text for the code is used.
            error = transfer.errorBuffer[0] != '\0' ? std::string(transfer.errorBuffer.data())
                                                    : std::string(curl_easy_strerror(result));
            body.clear();
        } else if (status >= 400) {
            // An HTTP error status keeps its body, unlike the failures above, so the caller can
            // read the server's explanation.
            error = transfer.statusLine.empty() ? "HTTP " + std::to_string(status) : transfer.statusLine;
        }
        // Releasing invalidates the iterator, the transfer and curl's message, so all that is
        // needed was taken out beforehand. Finishing comes last, when the list no longer holds the
        // request.
        const std::shared_ptr<WebRequest> request = impl_->release(it);
        request->finish(status, std::move(error), std::move(body));
    }
}

bool Http::idle() const { return impl_->transfers.empty(); }

std::size_t Http::running() const { return impl_->transfers.size(); }

// Affects only requests started afterwards; an empty path leaves curl's default authorities.
void Http::setCaFile(std::string path) { impl_->caFile = std::move(path); }

// Drops the transfer without calling finish; a request that is not in flight is ignored.
void Http::cancel(WebRequest& request) {
    const auto it = impl_->find(request);
    if (it == impl_->transfers.end()) return;
    // Kept until the transfer is gone: it may be the last reference to the request.
    const std::shared_ptr<WebRequest> keep = impl_->release(it);
}

}  // namespace host
