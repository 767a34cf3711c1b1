/*
 * Turns the tables of a Markdown catalogue into a flat list of sprite names with their drawn
 * sizes, and tells whether some name fits a wildcard pattern. load reads the file and hands its
 * text to parse, which takes one table row at a time: split cuts out cells and names, parseSize
 * reads the size cell, and expand writes out the forms. The sizes of one row are kept for the
 * next, because a row may say "same", so rows have to be read in file order.
 */
#include "SpriteCatalogue.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace art {
namespace {

const std::vector<std::string> kFlavours{"strawberry", "vanilla", "chocolate", "mint"};
const std::vector<std::string> kCustomers{"0", "1", "2", "3"};
const std::vector<std::string> kLooks{"0", "1", "2", "3", "4"};

// Matches the text before the first wildcard, then lets the wildcard take one character more at a
// time and tries the rest of the pattern on what is left. Starting at wild + 1 makes it take at
// least one character. With "customer#_face" and "customer12_face", "2_face" fails against "_face"
// and the next try fits.
bool fits(std::string_view name, std::string_view pattern) {
    const auto wild = pattern.find_first_of("*#");
    if (wild == std::string_view::npos) return name == pattern;
    if (!name.starts_with(pattern.substr(0, wild))) return false;
    const bool digitsOnly = pattern[wild] == '#';
    const auto rest = pattern.substr(wild + 1);
    for (std::size_t from = wild + 1; from <= name.size(); ++from) {
        if (digitsOnly && !std::isdigit(static_cast<unsigned char>(name[from - 1]))) return false;
        if (fits(name.substr(from), rest)) return true;
    }
    return false;
}

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t`");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t`");
    return std::string(s.substr(first, last - first + 1));
}

std::vector<std::string> split(std::string_view s, char by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The <= makes a separator at the very end give one last empty part and an empty input one
    // empty part, so the result is never empty.
    while (from <= s.size()) {
        const auto at = s.find(by, from);
        parts.push_back(trim(s.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from)));
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return parts;
}

std::vector<std::string> expand(const std::string& name, const std::string& form,
                                const std::vector<std::string>& values) {
    const auto at = name.find(form);
    if (at == std::string::npos) return {name};
    std::vector<std::string> out;
    for (const auto& v : values) {
        std::string one = name;
        one.replace(at, form.size(), v);
        out.push_back(one);
    }
    return out;
}

struct Size {
    std::optional<int> width;
    std::vector<std::optional<int>> heights;  // one per name of the row, or a single one for all
};

// "260×360", "120×(150/230/310)" (one height per name), "100×…" (height varies), anything else unknown.
Size parseSize(const std::string& cell) {
    static const std::regex kFixed(R"(^(\d+)×(\d+)$)");
    static const std::regex kPerName(R"(^(\d+)×\(([\d/]+)\)$)");
    static const std::regex kWidthOnly(R"(^(\d+)×.*$)");
    std::smatch m;
    if (std::regex_match(cell, m, kFixed)) return {std::stoi(m[1]), {std::stoi(m[2])}};
    if (std::regex_match(cell, m, kPerName)) {
        Size size{std::stoi(m[1]), {}};
        for (const auto& h : split(m[2].str(), '/')) size.heights.push_back(std::stoi(h));
        return size;
    }
    // Tried after the form with parentheses, which this looser pattern would match as well, losing
    // its heights.
    if (std::regex_match(cell, m, kWidthOnly)) return {std::stoi(m[1]), {std::nullopt}};
    return {std::nullopt, {std::nullopt}};
}

}  // namespace

SpriteCatalogue SpriteCatalogue::parse(std::string_view markdown) {
    SpriteCatalogue catalogue;
    std::istringstream lines{std::string(markdown)};
    std::string text;
    std::vector<Size> previous;  // the sizes of the last row, for a row sized "same"
    while (std::getline(lines, text)) {
        if (!text.starts_with("|")) continue;
        const auto cells = split(std::string_view(text).substr(1), '|');
        // Header and separator rows leave previous alone, so "same" in the first row of a table
        // reaches back to the table before.
        if (cells.size() < 2 || cells[0] == "name" || cells[0].starts_with("---")) continue;
        const auto names = split(cells[0], ',');
        std::vector<Size> sizes;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (cells[1] == "same") {
                if (previous.empty()) throw std::runtime_error("a row sized \"same\" follows no row: " + text);
                // Sizes pair up by position; names beyond the count of the previous row take its
                // last size.
                sizes.push_back(previous[std::min(i, previous.size() - 1)]);
            } else {
                sizes.push_back(parseSize(cells[1]));
            }
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            Size& size = sizes[i];
            if (size.heights.size() > 1) {
                if (size.heights.size() != names.size())
                    throw std::runtime_error("a height per name, but not as many heights as names: " + text);
                // Of the heights 150/230/310 the second name keeps 230, and a later "same" row
                // gets this single height.
                size.heights = {size.heights[i]};
            }
            // A name without forms gives one entry; one with both <f> and <k> gives 4 × 4 = 16.
            for (const auto& byFlavour : expand(names[i], "<f>", kFlavours))
                for (const auto& byCustomer : expand(byFlavour, "<k>", kCustomers))
                    for (const auto& name : expand(byCustomer, "<l>", kLooks))
                        catalogue.entries_.push_back({name, size.width, size.heights.front()});
        }
        previous = std::move(sizes);
    }
    return catalogue;
}

SpriteCatalogue SpriteCatalogue::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

bool SpriteCatalogue::hasNameMatching(std::string_view pattern) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const CatalogueEntry& e) { return fits(e.name, pattern); });
}

}  // namespace art
