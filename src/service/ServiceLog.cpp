#include "service/ServiceLog.hpp"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>

namespace service {

ServiceLog::ServiceLog(Sink sink) : sink_(std::move(sink)) {}

void ServiceLog::write(std::string_view line) {
    const std::lock_guard lock(mutex_);
    if (sink_) sink_(line);
}

ServiceLog::Sink ServiceLog::standardError() { return toDescriptor(STDERR_FILENO); }

ServiceLog::Sink ServiceLog::toDescriptor(int descriptor) {
    return [descriptor](std::string_view line) {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        const std::size_t stampSize = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        std::string whole;
        whole.reserve(stampSize + line.size() + 2);
        whole.append(stamp, stampSize).append(1, ' ').append(line).append(1, '\n');
        std::string_view rest(whole);
        while (!rest.empty()) {
            const ssize_t wrote = ::write(descriptor, rest.data(), rest.size());
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(wrote));
        }
    };
}

}  // namespace service
