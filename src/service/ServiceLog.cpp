#include "service/ServiceLog.hpp"

#include <chrono>
#include <ctime>
#include <iostream>
#include <string>

namespace service {

ServiceLog::ServiceLog(Sink sink) : sink_(std::move(sink)) {}

void ServiceLog::write(std::string_view line) {
    const std::lock_guard lock(mutex_);
    if (sink_) sink_(line);
}

ServiceLog::Sink ServiceLog::standardError() {
    return [](std::string_view line) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        const std::size_t stamped = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
        // Written whole at once: standard error is unbuffered, and every piece would be a write.
        std::string whole(stamp, stamped);
        whole.append(line).push_back('\n');
        std::cerr.write(whole.data(), static_cast<std::streamsize>(whole.size()));
    };
}

}  // namespace service
