/*
 * Turns a form body into decoded name and value pairs, kept in the order they came, and looks
 * names up among them. The body is cut at "&" and each part at its first "=" before anything is
 * decoded, so an escaped %26 or %3D stays inside its name or value.
 */
#include "service/UrlEncodedForm.hpp"

#include "service/TextFolding.hpp"

namespace service {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decoded(std::string_view part) {
    // Written through a pointer into room for the longest outcome: a report's field is megabytes,
    // and appending a character at a time checked the room for each.
    std::string out(part.size(), '\0');
    // Cannot run past the buffer, as each step reads at least as many characters as it writes:
    // "a%20b" is five read, three written.
    char* end = out.data();
    for (std::size_t i = 0; i < part.size(); ++i) {
        const char c = part[i];
        if (c == '+') {
            *end++ = ' ';
        } else if (c == '%') {
            // A digit beyond the end counts as a bad one, so "%4" at the end fails.
            const int high = i + 1 < part.size() ? hexValue(part[i + 1]) : -1;
            const int low = i + 2 < part.size() ? hexValue(part[i + 2]) : -1;
            if (high < 0 || low < 0) return std::nullopt;
            *end++ = static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            *end++ = c;
        }
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    // Checked after decoding, since escapes can spell any byte: "%FF" is plain ASCII until here.
    if (!TextFolding::isUtf8(out)) return std::nullopt;
    return out;
}

}  // namespace

std::optional<UrlEncodedForm> UrlEncodedForm::parse(std::string_view body) {
    UrlEncodedForm form;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view part = body.substr(0, amp);
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        auto name = decoded(part.substr(0, eq));
        auto value = eq == std::string_view::npos ? std::optional<std::string>("") : decoded(part.substr(eq + 1));
        if (!name || !value) return std::nullopt;
        form.fields_.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

std::optional<std::string_view> UrlEncodedForm::field(std::string_view name) const {
    for (const auto& [key, value] : fields_)
        if (key == name) return value;
    return std::nullopt;
}

std::optional<std::string_view> UrlEncodedForm::filled(std::string_view name) const {
    auto value = field(name);
    // trimmed throws on malformed UTF-8, but parse let none in. The value is returned untrimmed.
    if (!value || TextFolding::trimmed(*value).empty()) return std::nullopt;
    return value;
}

}  // namespace service
