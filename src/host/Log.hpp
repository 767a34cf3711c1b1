#pragma once
// The host log: echoed to stderr and kept in memory for tests and the on-screen console.
// Used from the main thread only.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "host/Event.hpp"

namespace host {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static constexpr std::size_t kKeptLines = 2000;

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);

    void setEcho(bool echo) { echo_ = echo; }
    bool echo() const { return echo_; }

    // The most recent lines, oldest first.
    const std::deque<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;

    // Raised after the line is kept, so a listener already finds it in lines().
    Event<LogLevel, const std::string&> onLine;

private:
    std::deque<LogLine> lines_;
    bool echo_ = true;
};

}  // namespace host
