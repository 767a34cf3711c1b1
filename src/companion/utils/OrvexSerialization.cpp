/*
 * Logs a refused text's failure line at the reading's own level; without a running host the line
 * is dropped.
 */
#include "companion/utils/OrvexSerialization.hpp"

#include "host/Host.hpp"

namespace Orvex::Framework::Utils {

void OrvexSerialization::logRefusal(const Reading& reading) {
    if (host::Host* h = host::Host::current()) h->log().write(reading.level, reading.failureLine);
}

}  // namespace Orvex::Framework::Utils
