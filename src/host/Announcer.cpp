/*
 * Remembers the latest non-empty text, then passes it to the voice if one is set.
 */
#include "host/Announcer.hpp"

namespace host {

void Announcer::say(const std::string& text, bool interrupt) {
    if (text.empty()) return;
    last_ = text;
    if (voice_) voice_(text, interrupt);
}

}  // namespace host
