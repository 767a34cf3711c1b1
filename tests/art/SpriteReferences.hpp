#pragma once
// The sprite names that scene code refers to, found in its source text. Sprite names are
// snake_case: every literal such as "icon_ok" counts, wherever it stands (tables of sprites
// included), except the names of animation clips; a name without an underscore counts in a sprite
// position (`sprite("cloud")`, `Sprite{"cloud"}`, `picture(e, "cloud")`). A name made at run time
// comes back as a pattern: `#` stands for a std::to_string(...) part and `*` for any other part
// that is not a literal ("machine_" + flavour + "_top" is "machine_*_top", look + "_face" is
// "*_face", "customer" + std::to_string(k) + "_face" is "customer#_face").
#include <string>
#include <string_view>
#include <vector>

namespace art {

class SpriteReferences {
public:
    static std::vector<std::string> scan(std::string_view source);

    // The source without comments, string and character literals kept as they are.
    static std::string withoutComments(std::string_view source);
};

}  // namespace art
