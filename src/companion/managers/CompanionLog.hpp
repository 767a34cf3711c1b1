#pragma once
// The companion's lines in the host's log, beside its on-screen console (ZemDebug). Safe without
// a host (after quit, or a record read where none runs): the line then goes nowhere.

#include <string_view>

#include "host/Log.hpp"

namespace Orvex::Framework::Managers::CompanionLog {

void write(host::LogLevel level, std::string_view line);
inline void info(std::string_view line) { write(host::LogLevel::Info, line); }
inline void warning(std::string_view line) { write(host::LogLevel::Warning, line); }
inline void error(std::string_view line) { write(host::LogLevel::Error, line); }
// Only while the companion manager's debug flag is set.
void debug(std::string_view line);

}  // namespace Orvex::Framework::Managers::CompanionLog
