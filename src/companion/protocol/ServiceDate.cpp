/*
 * Converts between zoneless local times and the date text of the service's records. Write splits a
 * time into calendar date and time of day and pads each part but the year. Read goes the other
 * way, taking the text apart with readPart from left to right, checking ranges and then asking the
 * calendar whether the day exists.
 */
#include "companion/protocol/ServiceDate.hpp"

#include <charconv>

namespace Orvex::Framework::Managers {

namespace {

std::string twoDigits(unsigned value) {
    std::string out = std::to_string(value);
    if (out.size() < 2) out.insert(out.begin(), '0');
    return out;
}

// Reads one whole number and the separator after it; false when either is missing.
bool readPart(std::string_view& text, int& value, char separator) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars skips no white space and takes a minus but no plus, so " 5" and "+5" fail here,
    // while "-5" parses and is left to the range checks in Read.
    const auto [next, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || next == begin) return false;
    text.remove_prefix(static_cast<std::size_t>(next - begin));
    // The last part must end the text, so "10:20:30Z" is refused.
    if (separator == '\0') return text.empty();
    if (text.empty() || text.front() != separator) return false;
    text.remove_prefix(1);
    return true;
}

}  // namespace

std::string ServiceDate::Write(DateTime d) {
    using namespace std::chrono;
    // floor rounds towards the past even before 1970, so the time of day is never negative.
    const local_days dayStart = floor<days>(d);
    const year_month_day date{dayStart};
    const hh_mm_ss<seconds> time{d - dayStart};
    return std::to_string(static_cast<int>(date.year())) + "-" + twoDigits(static_cast<unsigned>(date.month())) + "-" +
           twoDigits(static_cast<unsigned>(date.day())) + " " + twoDigits(static_cast<unsigned>(time.hours().count())) +
           ":" + twoDigits(static_cast<unsigned>(time.minutes().count())) + ":" +
           twoDigits(static_cast<unsigned>(time.seconds().count()));
}

std::optional<ServiceDate::DateTime> ServiceDate::Read(std::string_view text) {
    using namespace std::chrono;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // Each call consumes its part, so the order is that of the text. Widths are not checked:
    // "2024-3-7 9:05:00" reads too, and Write gives it back as "2024-03-07 09:05:00".
    if (!readPart(text, y, '-') || !readPart(text, mo, '-') || !readPart(text, d, ' ') || !readPart(text, h, ':') ||
        !readPart(text, mi, ':') || !readPart(text, s, '\0'))
        return std::nullopt;
    // Four-digit years only: the calendar's year wraps past 32767, and no device clock writes more.
    if (y < 1 || y > 9999 || mo < 1 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    const year_month_day date{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // 2023-02-29 gets this far and is refused here, as that year has no such day.
    if (!date.ok()) return std::nullopt;
    return local_days{date} + hours{h} + minutes{mi} + seconds{s};
}

ServiceDate::DateTime ServiceDate::Earliest() {
    using namespace std::chrono;
    return local_days{year{1} / January / 1} + seconds{0};
}

}  // namespace Orvex::Framework::Managers
