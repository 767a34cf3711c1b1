/*
 * Turns names into paths inside one folder and reads, replaces, removes and sets aside the files
 * there. Names pass through pathOf first, and its empty path stands for a refusal. A write fills
 * and syncs a temporary file beside the target, renames it over the target, then syncs the folder;
 * that order keeps the old content whole until the new is complete. load separates a file that is
 * absent, one that cannot be opened and one the reader rejects, and passes the last kind to
 * setAside.
 */
#include "host/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include "host/CappedText.hpp"
#include "host/Log.hpp"

namespace host {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryEnding = 6;  // mkostemp's XXXXXX
constexpr std::string_view kAsideMark = ".unreadable-";

// A regular file there that open() refuses (no read permission, for one).
bool cannotBeOpened(const std::filesystem::path& path) {
    std::error_code error;
    // Nothing there, or a folder, gives false, so the first write of a new file goes ahead.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    // ENOENT means the file vanished between the two checks, so there is nothing left to protect.
    // Every other error counts as locked.
    return errno != ENOENT;
}

bool isTemporaryName(std::string_view name) {
    // The mark is 5 characters and the ending 6, so the tail is 11. In "cache.txt.tmp-a1B2c3", 20
    // long, the mark is looked for at 9. A name that is nothing but a tail is not taken for a
    // temporary.
    const std::size_t tail = kTemporaryMark.size() + kTemporaryEnding;
    if (name.size() <= tail || name.substr(name.size() - tail, kTemporaryMark.size()) != kTemporaryMark) return false;
    const auto ending = name.substr(name.size() - kTemporaryEnding);
    return std::all_of(ending.begin(), ending.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// "20261225-013005", local time, so that the names sort by age.
std::string stampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Sorts the copies set aside in one second by their counter too ("...-013005-2" after "...-013005").
std::pair<std::string, long> asideAge(const std::string& fileName, std::size_t stampAt) {
    std::string stamp = fileName.substr(stampAt);
    long counter = 0;
    // The stamp holds a dash of its own, so the counter starts at the second one:
    // "20261225-013005-2" gives {"20261225-013005", 2}, and without a counter the number is 0. As
    // a number, 10 sorts after 9, which it would not as text.
    if (const auto dash = stamp.find('-', stamp.find('-') + 1); dash != std::string::npos) {
        counter = std::strtol(stamp.c_str() + dash + 1, nullptr, 10);
        stamp.erase(dash);
    }
    return {stamp, counter};
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // write may take only part of the text, so the loop goes on with the rest; a call
        // interrupted by a signal is tried again.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The new content on disk under a fresh name beside the target, ready to be renamed over it.
// mkostemp picks a name no one holds, so a temporary left by a crashed run (whose process id
// may come round again) never blocks a write. Empty on failure, with nothing left behind.
std::filesystem::path writeTemporary(const std::filesystem::path& target, std::string_view text) {
    std::string pattern = target.string() + ".tmp-XXXXXX";
    // mkostemp fills in the X's in place, so from here on pattern holds the real name of the file.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return {};
    // The content must be on disk before the caller renames it: otherwise a power cut could leave
    // the target's name on a file with missing data.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // close comes first in the condition so that it runs even when the write failed; the other way
    // round the descriptor would leak.
    if (::close(fd) != 0 || !written) {
        ::unlink(pattern.c_str());
        return {};
    }
    return pattern;
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the rename has
// happened by then, so that is no reason to report the write as failed.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Files::Files(std::filesystem::path dataFolder, Log* log) : log_(log) {
    std::error_code error;
    // Made absolute once, so a later change of the working directory does not move the data
    // folder.
    folder_ = std::filesystem::absolute(dataFolder, error).lexically_normal();
    if (error) folder_ = dataFolder.lexically_normal();
    // "saves/" normalises to a path with an empty last part, and its parent is "saves". The root
    // "/" has no relative path and stays as it is.
    if (!folder_.has_filename() && folder_.has_relative_path()) folder_ = folder_.parent_path();
    // A folder that cannot be made shows up as failed reads and writes later.
    std::filesystem::create_directories(folder_, error);
}

std::string Files::dataPath() const { return folder_.string(); }

std::filesystem::path Files::pathOf(std::string_view name) const {
    // Just one slash is dropped: "//cache.txt" still has a root after it and is refused.
    if (name.starts_with('/')) name.remove_prefix(1);
    if (!isSafeRelativeName(name)) return {};
    return folder_ / std::filesystem::path(name);
}

bool Files::exists(std::string_view name) const {
    const auto path = pathOf(name);
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::optional<std::string> Files::readText(std::string_view name) const {
    const auto path = pathOf(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

bool Files::writeText(std::string_view name, std::string_view text) {
    const auto target = pathOf(name);
    // A rename needs rights on the folder, not on the file it replaces, so it could succeed over a
    // locked file. The check has to come before it.
    if (target.empty() || cannotBeOpened(target)) return false;
    const auto temporary = writeTemporary(target, text);
    if (temporary.empty()) return false;
    if (beforeRenameForTests) beforeRenameForTests();
    // The temporary is in the same folder, hence normally on the same file system, where rename
    // swaps the file in one step and readers see the old text or the new.
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    changed();
    return true;
}

bool Files::store(std::string_view name, std::string_view text) {
    if (writeText(name, text)) return true;
    const auto target = pathOf(name);
    // writeText only says that it failed, so the lock is looked up again to word the warning.
    const bool locked = !target.empty() && cannotBeOpened(target);
    warn("Could not write " + std::string(name) +
         (locked ? ": the file there cannot be opened, so it is left as it is" : ""));
    return false;
}

bool Files::remove(std::string_view name) {
    const auto path = pathOf(name);
    if (path.empty() || cannotBeOpened(path)) return false;
    std::error_code error;
    if (std::filesystem::remove(path, error)) changed();
    // remove gives false both for a name that was not there and for a failure, so the answer comes
    // from a fresh look. symlink_status does not follow links: a link to nothing still counts as
    // existing.
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

Files::Load Files::load(std::string_view name, const std::function<void(const std::string&)>& use) {
    const auto path = pathOf(name);
    std::error_code error;
    // A refused name is reported as Missing too, without a warning.
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return Load::Missing;
    // Asked before reading, since readFile returns the same nullopt for a locked file as for one
    // that is too large or breaks off, and only the latter may be moved.
    if (cannotBeOpened(path)) {
        warn(std::string(name) + " cannot be opened: it is left as it is, and not written over");
        return Load::Locked;
    }
    const auto text = readFile(path);
    if (!text) {
        setAside(name, "it could not be read whole");
        return Load::SetAside;
    }
    // Only exceptions derived from std::exception mark the text as useless; others pass through to
    // the caller, and the file stays in place.
    try {
        use(*text);
        return Load::Used;
    } catch (const std::exception& failure) {
        setAside(name, failure.what());
        return Load::SetAside;
    }
}

std::string Files::setAside(std::string_view name, std::string_view why) {
    const auto path = pathOf(name);
    if (path.empty()) return {};
    const std::string prefix = path.filename().string() + std::string(kAsideMark);
    const std::string stamp = stampNow();
    std::error_code error;
    std::vector<std::string> copies;
    // Listed before the rename: the names serve to pick the counter now and to drop the oldest
    // copies afterwards.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error))
        if (std::string file = entry.path().filename().string(); file.starts_with(prefix))
            copies.push_back(std::move(file));
    // A copy of this same second gets the next counter, so it sorts as the newest.
    long counter = -1;
    for (const std::string& copy : copies)
        if (const auto [copyStamp, copyCounter] = asideAge(copy, prefix.size()); copyStamp == stamp)
            counter = std::max(counter, copyCounter);
    std::string aside = prefix + stamp;
    // With no copy from this second the counter is -1 and the name gets no suffix. A plain copy
    // counts as 0, which gives "-2"; after that comes "-3".
    if (counter >= 0) aside += "-" + std::to_string(std::max(counter + 1, 2L));
    if (std::rename(path.c_str(), (path.parent_path() / aside).c_str()) != 0) {
        warn(std::string(name) + " could not be read (" + std::string(why) +
             ") nor moved aside; it will be replaced at the next write");
        return {};
    }
    syncFolder(path.parent_path());
    changed();
    warn(std::string(name) + " could not be read (" + std::string(why) + "); it is kept whole as " + aside +
         " and the game goes on without it");

    copies.push_back(aside);
    if (copies.size() <= kKeptAside) return aside;
    std::sort(copies.begin(), copies.end(), [&](const std::string& a, const std::string& b) {
        return asideAge(a, prefix.size()) < asideAge(b, prefix.size());
    });
    // Sorted oldest first, so the front goes: of 5 copies with 3 kept, those at 0 and 1 are
    // removed. One that cannot be removed is passed over.
    for (std::size_t i = 0; i + kKeptAside < copies.size(); ++i)
        std::filesystem::remove(path.parent_path() / copies[i], error);
    return aside;
}

std::vector<std::string> Files::namesStartingWith(std::string_view prefix) const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        std::string file = entry.path().filename().string();
        if (file.starts_with(prefix) && entry.is_regular_file(error)) names.push_back(std::move(file));
    }
    // A directory is listed in no particular order, so the sort is what makes the result
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// A write still under way has a temporary of the same shape, so call this before writing starts,
// as Host does right after making its Files.
std::size_t Files::removeLeftoverTemporaries() {
    std::size_t removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (isTemporaryName(entry.path().filename().string()) && entry.is_regular_file(error) &&
            std::filesystem::remove(entry.path(), error))
            ++removed;
    if (removed > 0) changed();
    if (removed > 0 && log_)
        log_->info("Removed " + std::to_string(removed) + " temporary files left by writes that were cut short");
    return removed;
}

void Files::changed() {
    if (afterChange) afterChange();
}

void Files::warn(std::string_view text) const {
    if (log_) log_->warning(text);
}

bool Files::isSafeRelativeName(std::string_view name) {
    // A NUL would cut the name short in the C calls, which would then act on a different file from
    // the one checked.
    if (name.empty() || name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    const std::filesystem::path path(name);
    if (path.has_root_path()) return false;
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> Files::readFile(const std::filesystem::path& path, std::uintmax_t limit) {
    // Non-blocking, so a FIFO in the way cannot hang the open; regular files read as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    // Closes the descriptor on every way out below, including an exception while the text grows.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks the open descriptor rather than the path, so what is checked is what gets read, even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > limit)
        return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    // Counted as it is read too: the file may grow after fstat.
    const auto cap = static_cast<std::size_t>(std::min<std::uintmax_t>(limit, SIZE_MAX));
    std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        if (!appendWithinCap(text, {buffer.data(), static_cast<std::size_t>(got)}, cap)) return std::nullopt;
    }
    // Dropped after reading, so the mark's 3 bytes count towards the limit.
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

}  // namespace host
