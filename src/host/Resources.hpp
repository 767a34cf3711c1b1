#pragma once
// Text resources and sprites by path under the assets folder. Paths come without an extension,
// as the game names them ("Languages/English").

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "host/Sprite.hpp"

namespace host {

class Resources {
public:
    explicit Resources(std::filesystem::path assetsRoot);

    // FRACTION_SHAKE_ASSETS when set, else the assets folder of the source tree.
    static std::filesystem::path defaultAssetsRoot();

    const std::filesystem::path& root() const { return root_; }

    // The exact path first, then with .json, .txt and .xml; kept in memory once read. Each
    // folder is listed once, the first time a text in it is asked for, and only the names it
    // held are opened: a text looked for in many spellings (a sheet in every language) costs no
    // failed opens, which the browser's file system makes slow.
    // A path that could leave the assets folder gives nothing.
    std::optional<std::string> loadText(std::string_view path) const;
    // An in-memory text that wins over any file at the same path.
    void addText(std::string path, std::string text);

    Sprite sprite(std::string_view name) const { return Sprite{std::string(name)}; }

private:
    const std::set<std::string, std::less<>>& namesIn(const std::filesystem::path& folder) const;

    std::filesystem::path root_;
    mutable std::map<std::string, std::set<std::string, std::less<>>, std::less<>> folders_;  // by path
    mutable std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace host
