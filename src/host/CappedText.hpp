#pragma once
// Text read in pieces up to a cap: files and web answers of unknown length.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Appends `more` unless that would take `text` past `cap` (false, and nothing appended). The
// buffer grows by doubling but never beyond the cap, so no more than that is ever held.
inline bool appendWithinCap(std::string& text, std::string_view more, std::size_t cap) {
    if (more.size() > cap - text.size()) return false;
    if (text.capacity() - text.size() < more.size()) text.reserve(std::min(cap, 2 * text.capacity() + more.size()));
    text.append(more);
    return true;
}

}  // namespace host
