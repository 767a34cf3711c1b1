#pragma once
// One web request as the caller sees it. Http fills it in while it runs; the caller only reads it
// (or aborts it). Main thread only.

#include <optional>
#include <string>
#include <vector>

namespace host {

class Http;

class WebRequest {
public:
    explicit WebRequest(std::string url);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest() = default;

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    long status() const { return status_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::string& text() const { return text_; }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

    // Does nothing once the request has finished, so a late abort never hides a result.
    void abort(std::string reason = "Request aborted");

private:
    friend class Http;

    void finish(long status, std::optional<std::string> error, std::string body);

    std::string url_;
    bool done_ = false;
    long status_ = 0;
    std::optional<std::string> error_;
    std::string text_;
    std::vector<unsigned char> bytes_;
    Http* owner_ = nullptr;  // set while a transfer runs; cleared by Http when it ends or dies
};

}  // namespace host
