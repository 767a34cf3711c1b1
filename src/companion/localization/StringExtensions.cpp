/*
 * Decodes XML entities by running one whole-text replacement for each entity.
 */
#include "companion/localization/StringExtensions.hpp"

#include <array>
#include <utility>

namespace Orvex::Framework::Localization {

namespace {

// Copies the stretches between matches into a new string. The search resumes behind each match in
// the old text, so inserted text is not scanned again. `from` must not be empty, or the search
// would not advance.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    // Each match moves start past zero, so zero means nothing matched and the text stays
    // untouched.
    if (start == 0) return;
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string StringExtensions::UnescapeXML(std::string_view s) {
    std::string text(s);
    if (text.empty() || text.find('&') == std::string::npos) return text;
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kEntities{{
        {"&apos;", "'"},
        {"&quot;", "\""},
        {"&gt;", ">"},
        {"&lt;", "<"},
        {"&amp;", "&"},
    }};
    for (const auto& [entity, character] : kEntities) replaceAll(text, entity, character);
    return text;
}

}  // namespace Orvex::Framework::Localization
