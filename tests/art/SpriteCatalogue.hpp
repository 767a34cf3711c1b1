#pragma once
// The sprite list of assets/art/CATALOGUE.md, read from its tables: one entry per sprite file,
// with the forms `<f>` (each flavour), `<k>` (each customer template) and `<l>` (each look)
// written out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace art {

struct CatalogueEntry {
    std::string name;
    // The drawn size when the catalogue gives one; sizes such as "64–220" leave them empty.
    std::optional<int> width;
    std::optional<int> height;
    bool operator==(const CatalogueEntry&) const = default;
};

class SpriteCatalogue {
public:
    static SpriteCatalogue parse(std::string_view markdown);
    static SpriteCatalogue load(const std::string& path);

    const std::vector<CatalogueEntry>& entries() const { return entries_; }
    // Whether some name fits a pattern whose every `*` stands for one or more characters and
    // every `#` for one or more digits.
    bool hasNameMatching(std::string_view pattern) const;

private:
    std::vector<CatalogueEntry> entries_;
};

}  // namespace art
