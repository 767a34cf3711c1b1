#include "host/WebRequest.hpp"

#include <utility>

#include "host/Http.hpp"

namespace host {

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

void WebRequest::abort(std::string reason) {
    if (done_) return;
    Http* owner = owner_;
    finish(0, std::move(reason), {});
    // Last: the transfer may hold the only other reference to this request.
    if (owner != nullptr) owner->cancel(*this);
}

void WebRequest::finish(long status, std::optional<std::string> error, std::string body) {
    done_ = true;
    status_ = status;
    error_ = std::move(error);
    bytes_.assign(body.begin(), body.end());
    text_ = std::move(body);
    owner_ = nullptr;
}

}  // namespace host
