#include "host/Log.hpp"

#include <algorithm>
#include <cstdio>

namespace host {

namespace {

std::string_view prefixOf(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "Warning: ";
        case LogLevel::Error: return "Error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    if (echo_) {
        // One buffer, one write: lines from other processes sharing stderr do not split it.
        std::string out{prefixOf(level)};
        out.append(text).push_back('\n');
        std::fwrite(out.data(), 1, out.size(), stderr);
    }
    std::string line(text);
    lines_.push_back(LogLine{level, line});
    if (lines_.size() > kKeptLines) lines_.pop_front();
    // A listener gets its own copy: one that logs in turn may push this line out of the deque.
    onLine.raise(level, line);
}

bool Log::contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.text.find(fragment) != std::string::npos; });
}

}  // namespace host
