/*
 * Passes the companion's lines to the current host's log, if there is one.
 */
#include "companion/managers/CompanionLog.hpp"

#include "companion/managers/ZemApp.hpp"
#include "host/Host.hpp"

namespace Orvex::Framework::Managers::CompanionLog {

void write(host::LogLevel level, std::string_view line) {
    if (host::Host* h = host::Host::current()) h->log().write(level, line);
}

// Debug lines go out at Info level; the flag is read on each call.
void debug(std::string_view line) {
    if (ZemApp::debugEnabled()) info(line);
}

}  // namespace Orvex::Framework::Managers::CompanionLog
