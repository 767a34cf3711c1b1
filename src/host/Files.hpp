#pragma once
// The persistent data folder. Names are relative to it ("/cache.txt" means the same as
// "cache.txt"); a name that could reach outside it is refused. Writes are atomic: the old
// content stays whole until the new content is safely on disk. A stored file that a reader
// cannot use is never lost: it is moved aside whole, or, when it cannot even be opened, left
// alone (never replaced nor removed).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class Log;

class Files {
public:
    // Unreadable copies kept aside per file; the oldest go first.
    static constexpr std::size_t kKeptAside = 3;

    // What a reader made of a stored file.
    enum class Load {
        Missing,   // no such file
        Used,      // its text was handed over
        Locked,    // it cannot be opened: left where it is, and never written over
        SetAside,  // its text was of no use: moved aside whole
    };

    // Warnings about stored files go to `log` when there is one.
    explicit Files(std::filesystem::path dataFolder, Log* log = nullptr);

    // The folder, without a trailing slash.
    std::string dataPath() const;
    // Empty for a refused name.
    std::filesystem::path pathOf(std::string_view name) const;

    // True for a regular file (not a folder).
    bool exists(std::string_view name) const;
    std::optional<std::string> readText(std::string_view name) const;
    // Refuses to replace a file that cannot be opened.
    bool writeText(std::string_view name, std::string_view text);
    // writeText, with a warning in the log when it fails.
    bool store(std::string_view name, std::string_view text);
    // True when the name no longer exists afterwards. A file that cannot be opened stays.
    bool remove(std::string_view name);

    // Hands a stored file's text to `use`, which throws when the text is of no use. Such a
    // file is set aside; one that cannot be opened is left alone. Either way with a warning.
    Load load(std::string_view name, const std::function<void(const std::string&)>& use);
    // Moves the file, whole, to "<name>.unreadable-<local date and time>" beside it, keeping
    // the newest kKeptAside of them; `why` goes into the warning. The new name, or empty when
    // it could not be moved.
    std::string setAside(std::string_view name, std::string_view why);
    // The names of the folder's own files (not in subfolders) that start with `prefix`, sorted.
    std::vector<std::string> namesStartingWith(std::string_view prefix) const;
    // Removes what writes killed before their rename left in the folder ("<name>.tmp-XXXXXX")
    // and tells how many there were.
    std::size_t removeLeftoverTemporaries();

    // A relative name that stays inside whatever folder it is joined to: not empty, no root,
    // no "..", no backslash (a separator elsewhere), no NUL.
    static bool isSafeRelativeName(std::string_view name);
    // The most any file is read to. The largest of ours, the session cache, is kept within 10 MB
    // of UTF-16, at most 15 MB of UTF-8; art and text assets are far smaller.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;

    // A whole regular file's bytes, a leading UTF-8 byte order mark dropped. A file larger than
    // `limit` is unreadable (nullopt); no more than that is ever held in memory.
    static std::optional<std::string> readFile(const std::filesystem::path& path, std::uintmax_t limit = kMaxFileBytes);

    // Called, when set, between writing the temporary file and renaming it over the target.
    inline static std::function<void()> beforeRenameForTests;
    // Called, when set, after every change a Files made to its folder (a write, a removal, a
    // file moved aside): where the folder is a copy of a store elsewhere (the browser's), the
    // copy is written back.
    inline static std::function<void()> afterChange;

private:
    static void changed();
    void warn(std::string_view text) const;

    std::filesystem::path folder_;
    Log* log_ = nullptr;
};

}  // namespace host
