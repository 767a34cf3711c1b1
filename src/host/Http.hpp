#pragma once
// Web requests, on libcurl's multi interface on the desktop (Http.cpp) and on the browser's fetch
// in the browser (HttpBrowser.cpp). poll() advances or collects every transfer once per frame, so
// no frame ever waits on the network.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/WebRequest.hpp"

namespace host {

using FormFields = std::vector<std::pair<std::string, std::string>>;  // sent in this order
using Headers = std::vector<std::pair<std::string, std::string>>;

class Log;

class Http {
public:
    // The most an answer's body may hold. Service answers and pictures are far smaller; a larger
    // body fails the request as soon as it is known, so no more than this is ever held.
    static constexpr std::size_t kMaxBodyBytes = std::size_t{8} << 20;

    // `log`, when given, hears of every answer refused for its size.
    explicit Http(Log* log = nullptr);
    ~Http();  // aborts what is still running; the requests stay safe to query
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // A URL-encoded form post (application/x-www-form-urlencoded).
    std::shared_ptr<WebRequest> post(std::string url, const FormFields& fields, const Headers& headers = {});
    std::shared_ptr<WebRequest> get(std::string url, const Headers& headers = {});
    // A GET whose bytes() are the picture.
    std::shared_ptr<WebRequest> getPicture(std::string url);

    // Once per frame: moves the transfers on and finishes the completed ones. Never blocks.
    void poll();
    bool idle() const;
    std::size_t running() const;  // transfers not yet finished

    // An extra CA file for requests started afterwards; the system certificates stay trusted. The
    // browser keeps to its own trust store.
    void setCaFile(std::string path);

private:
    friend class WebRequest;

    struct Impl;

    std::shared_ptr<WebRequest> start(std::string url, std::string body, bool isPost, const Headers& headers);
    void cancel(WebRequest& request);

    std::unique_ptr<Impl> impl_;
};

}  // namespace host
