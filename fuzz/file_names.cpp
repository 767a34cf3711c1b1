// Names that become files: a name the data folder takes stays inside it, and a player's id
// becomes a name of letters, digits, '-' and '_' only.

#include <algorithm>
#include <filesystem>

#include "FuzzSupport.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "host/Files.hpp"

using Orvex::Framework::Managers::ZemSaveCache;

namespace {

// Spelled out as ASCII ranges so that the answer does not vary with the locale, and bytes above
// 0x7F are refused.
bool isIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);

    const host::Files& folder = fuzz::dataFiles();
    const std::filesystem::path path = folder.pathOf(input);
    // One leading '/' is dropped before the name is judged, so "/a.txt" is judged as "a.txt", but
    // "//a" still as "/a".
    const std::string_view relative = input.starts_with('/') ? input.substr(1) : input;
    fuzz::expect(path.empty() != host::Files::isSafeRelativeName(relative), "pathOf and isSafeRelativeName disagree",
                 input);
    if (!path.empty()) {
        // Works on the path's text alone, so no file need exist. With the folder /d, "/d/a/../b"
        // gives "b" and is inside, while "/d/../x" gives "../x" and fails on its first element.
        const auto inside = path.lexically_normal().lexically_relative(folder.dataPath());
        fuzz::expect(!inside.empty() && *inside.begin() != ".." && !inside.has_root_path(),
                     "a safe name reaches outside its folder: " + path.string(), input);
    }

    const std::string id = ZemSaveCache::FileNameId(input);
    fuzz::expect(id.size() <= input.size() && id.empty() == input.empty(), "an id's name has another length", input);
    fuzz::expect(std::all_of(id.begin(), id.end(), isIdCharacter), "an id's name has a character it must not: " + id,
                 input);
    // Naming must settle after one pass: an id already made of permitted characters stays as it
    // is.
    fuzz::expect(ZemSaveCache::FileNameId(id) == id, "an id's name is not its own name", input);
    fuzz::expect(host::Files::isSafeRelativeName("sessionsCache_" + id + ".db"), "an id's file name is refused", input);
    return 0;
}
