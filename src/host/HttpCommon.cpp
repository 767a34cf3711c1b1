/*
 * Works out what a request is made of before start() takes it over. post() escapes its fields into
 * one form body, while get() and getPicture() hand on an empty body and mark the request as no
 * post. The helpers keep no state between calls.
 */
#include "host/HttpCommon.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "host/Log.hpp"

namespace host {

namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void escapeInto(std::string& out, std::string_view text) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    for (const char c : text) {
        // Without the unsigned cast a byte above 0x7F could be negative and the shift below would
        // index outside kHex. The two bytes of "é", C3 A9, come out as %C3%A9.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
}

}  // namespace

std::string encodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Each field adds at least its '=', so the body is empty only before the first one. The
        // fields a="1 2" and b="" give a=1%202&b=.
        if (!body.empty()) body += '&';
        escapeInto(body, name);
        body += '=';
        escapeInto(body, value);
    }
    return body;
}

bool sameHeaderName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Each backend starts its own transfers; what a request is made of is the same for both.
std::shared_ptr<WebRequest> Http::post(std::string url, const FormFields& fields, const Headers& headers) {
    return start(std::move(url), encodeForm(fields), true, headers);
}

std::shared_ptr<WebRequest> Http::get(std::string url, const Headers& headers) {
    return start(std::move(url), {}, false, headers);
}

std::shared_ptr<WebRequest> Http::getPicture(std::string url) { return start(std::move(url), {}, false, {}); }

std::string refuseLargeAnswer(Log* log, const std::string& url) {
    std::string error = "the answer is larger than " + std::to_string(Http::kMaxBodyBytes) + " bytes";
    if (log != nullptr) log->warning("HTTP request to " + url + " failed: " + error);
    return error;
}

}  // namespace host
