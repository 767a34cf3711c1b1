#pragma once
// A form body as the client sends it (application/x-www-form-urlencoded), read strictly: a
// broken escape or a name or value that is not UTF-8 makes the whole body unreadable.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace service {

class UrlEncodedForm {
public:
    // None for a body that is not such a form. "+" is a space; a part without "=" is a name
    // with an empty value; empty parts ("a=1&&b=2") are skipped.
    static std::optional<UrlEncodedForm> parse(std::string_view body);

    // The first value of the name (a view into the form); none when the form does not have it.
    std::optional<std::string_view> field(std::string_view name) const;
    // Of the name, none when it is missing or holds nothing but white space.
    std::optional<std::string_view> filled(std::string_view name) const;

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace service
