#pragma once
// Readable names of C++ types for log lines and element names ("ZemApp",
// "Orvex::Framework::Managers::ZemApp").

#include <string>
#include <string_view>

namespace Orvex::Framework::Utils {

template <class T>
std::string FullTypeName() {
    std::string_view f = __PRETTY_FUNCTION__;  // "... [with T = Orvex::...::ZemApp; ...]"
    const auto start = f.find("T = ") + 4;
    const auto end = f.find_first_of(";]", start);
    return std::string(f.substr(start, end - start));
}

template <class T>
std::string TypeName() {
    const std::string full = FullTypeName<T>();
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace Orvex::Framework::Utils
