#pragma once
// The persistent data folder. Names are relative to it ("/cache.txt" means the same as
// "cache.txt"); a name that could reach outside it is refused. Writes are atomic: the old
// content stays whole until the new content is safely on disk.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class Files {
public:
    explicit Files(std::filesystem::path dataFolder);

    // The folder, without a trailing slash.
    std::string dataPath() const;
    // Empty for a refused name.
    std::filesystem::path pathOf(std::string_view name) const;

    // True for a regular file (not a folder).
    bool exists(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;
    bool writeText(std::string_view name, std::string_view text);
    // True when the name no longer exists afterwards.
    bool remove(std::string_view name);

    // A relative name that stays inside whatever folder it is joined to: not empty, no root,
    // no "..", no backslash (a separator elsewhere), no NUL.
    static bool isSafeRelativeName(std::string_view name);
    // The most any file is read to. The largest of ours, the session cache, is kept within 10 MB
    // of UTF-16, at most 15 MB of UTF-8; art and text assets are far smaller.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

    // A whole regular file's bytes, a leading UTF-8 byte order mark dropped. A file larger than
    // `limit` is unreadable (nullopt); no more than that is ever held in memory.
    static std::optional<std::string> readFile(const std::filesystem::path& path,
                                               std::uintmax_t limit = kMaxFileBytes);

    // Called, when set, between writing the temporary file and renaming it over the target.
    inline static std::function<void()> beforeRenameForTests;

private:
    std::filesystem::path folder_;
};

}  // namespace host
