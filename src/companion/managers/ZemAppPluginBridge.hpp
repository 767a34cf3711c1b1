#pragma once
// The device's companion plugin: remembers the user logged in across the maker's games.
// On Android it is the plugin class "orvex.com.zemapp.ZemApp"; on the desktop the text lives
// in one file shared by all of the maker's games in the user's data folder.

#include <filesystem>
#include <optional>
#include <string>

namespace Orvex::Framework::Managers {

class ZemAppPluginBridge {
public:
    // The logged-user text, passed through unchanged; empty when none is stored.
    static std::string GetLoggedUserInfo();
    // Stores the text (the JSON of a ZemApp::LoggedUserData, its password already empty).
    static void SetLoggedUserInfo(const std::string& userInfo);

    // The folder shared by the maker's games on the desktop:
    // $ORVEX_ZEMAPP_DIR, else ($XDG_DATA_HOME or ~/.local/share)/orvex/zemapp.
    static std::filesystem::path SharedFolder();
    // Replaces the shared folder (tests, or a program with its own); nullopt restores it.
    static void SetSharedFolder(std::optional<std::filesystem::path> folder);

    inline static const char* const kLoggedUserFile = "/logged-user.json";

private:
    inline static std::optional<std::filesystem::path> sharedFolderOverride_;
};

}  // namespace Orvex::Framework::Managers
