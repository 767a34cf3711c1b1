#include "host/Files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace host {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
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
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return {};
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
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

Files::Files(std::filesystem::path dataFolder) {
    std::error_code error;
    folder_ = std::filesystem::absolute(dataFolder, error).lexically_normal();
    if (error) folder_ = dataFolder.lexically_normal();
    if (!folder_.has_filename() && folder_.has_relative_path()) folder_ = folder_.parent_path();
    // A folder that cannot be made shows up as failed reads and writes later.
    std::filesystem::create_directories(folder_, error);
}

std::string Files::dataPath() const { return folder_.string(); }

std::filesystem::path Files::pathOf(std::string_view name) const {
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
    if (target.empty()) return false;
    const auto temporary = writeTemporary(target, text);
    if (temporary.empty()) return false;
    if (beforeRenameForTests) beforeRenameForTests();
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

bool Files::remove(std::string_view name) {
    const auto path = pathOf(name);
    if (path.empty()) return false;
    std::error_code error;
    std::filesystem::remove(path, error);
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::not_found;
}

bool Files::isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        return false;
    const std::filesystem::path path(name);
    if (path.has_root_path()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> Files::readFile(const std::filesystem::path& path, std::uintmax_t limit) {
    // Non-blocking, so a FIFO in the way cannot hang the open; regular files read as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > limit)
        return std::nullopt;
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    // Counted as it is read too: the file may grow after fstat.
    std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        const std::size_t length = static_cast<std::size_t>(got);
        if (length > limit - text.size()) return std::nullopt;
        // Grown by doubling, but never beyond the limit.
        if (text.capacity() - text.size() < length)
            text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(limit, 2 * text.capacity() + length)));
        text.append(buffer.data(), length);
    }
    if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
    return text;
}

}  // namespace host
