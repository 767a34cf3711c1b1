#pragma once
// The dates of the service's records: local time without zone, to the second, written
// "{0}-{1:00}-{2:00} {3:00}:{4:00}:{5:00}" (year as it comes, the rest in two digits).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Orvex::Framework::Managers {

class ServiceDate {
public:
    using DateTime = std::chrono::local_seconds;

    static std::string Write(DateTime d);
    // None for a text that is not such a date (four-digit years only).
    static std::optional<DateTime> Read(std::string_view text);
    // What a missing or unreadable date counts as: before every other.
    static DateTime Earliest();
};

}  // namespace Orvex::Framework::Managers
