#pragma once
// The maker's games installed on a Linux desktop, found from the desktop's application entries
// (*.desktop files). An entry is one of ours when it carries "X-Orvex-Game=<package name>";
// its Name= is the label and its Icon=, when it is the path of a PNG or SVG file, the icon.
// Entries are only read: nothing they name is ever run.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/Picture.hpp"

namespace Orvex::Framework::Managers {

class DesktopGames {
public:
    struct Game {
        std::string name;
        std::string packageName;
        std::shared_ptr<const host::Picture> icon;  // null when the entry gives no usable file
        std::filesystem::path entry;                // the .desktop file it came from
    };

    inline static constexpr std::string_view kGameKey = "X-Orvex-Game";
    // The package name this program is known by among the maker's games, so it does not
    // recommend itself; the program sets it at start-up.
    inline static std::string ownPackageName;

    // $XDG_DATA_HOME/applications (default ~/.local/share), then every
    // $XDG_DATA_DIRS/applications (default /usr/local/share:/usr/share), first wins.
    static std::vector<std::filesystem::path> ApplicationFolders();

    // The entries of ours in `folders`, in their order. An entry in an earlier folder hides one
    // with the same desktop file id in a later folder (also when it is not ours, or Hidden=true),
    // and a package is listed once.
    static std::vector<Game> Find(const std::vector<std::filesystem::path>& folders);
    static std::vector<Game> Find() { return Find(ApplicationFolders()); }

    // One entry file; none when it is not an application of ours (or is hidden).
    static std::optional<Game> ReadEntry(const std::filesystem::path& file);
    // A PNG or SVG file's bytes, none for anything else (wrong kind, too large, unreadable).
    static std::shared_ptr<const host::Picture> ReadIcon(const std::filesystem::path& file);
};

}  // namespace Orvex::Framework::Managers
