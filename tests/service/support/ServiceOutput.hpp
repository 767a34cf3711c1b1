#pragma once
// What companion-service tells on its output when it starts.

#include <string>

namespace servicetest {

// The port in "... on 127.0.0.1:PORT" after `marker` in the service's first line; -1 without it.
inline int portAfter(const std::string& text, const std::string& marker) {
    const auto at = text.find(marker);
    if (at == std::string::npos) return -1;
    return std::stoi(text.substr(text.find(':', at + marker.size()) + 1));
}

}  // namespace servicetest
