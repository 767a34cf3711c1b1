#pragma once
// What the desktop and the browser web requests send and say alike, so a caller cannot tell them
// apart.

#include <string>
#include <string_view>

#include "host/Http.hpp"

namespace host {

class Log;

// name=value pairs joined by '&', every byte but A-Z a-z 0-9 - . _ ~ written as %XX: what
// libcurl's escaping gives, so the service sees the same bytes from every build.
std::string encodeForm(const FormFields& fields);

// Header names compare without regard to ASCII case.
bool sameHeaderName(std::string_view a, std::string_view b);

// The failure of an answer past Http::kMaxBodyBytes, told to `log` too when there is one.
std::string refuseLargeAnswer(Log* log, const std::string& url);

}  // namespace host
