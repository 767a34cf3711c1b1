/*
 * Finds text assets under a root folder and keeps them in memory. loadText tries the cached texts
 * first, then picks a file by cached folder listings, so repeated misses do not touch the disk
 * again. Neither cache is refreshed: files added to a listed folder later go unnoticed.
 */
#include "host/Resources.hpp"

#include <array>
#include <cstdlib>

#include "host/Files.hpp"

namespace host {

Resources::Resources(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

std::filesystem::path Resources::defaultAssetsRoot() {
    const char* fromEnvironment = std::getenv("FRACTION_SHAKE_ASSETS");
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return FS_DEFAULT_ASSETS_DIR;
}

// Texts from addText are found before the path check and before any file. Otherwise the exact name
// wins, then .json, .txt and .xml in that order.
std::optional<std::string> Resources::loadText(std::string_view path) const {
    if (const auto found = texts_.find(path); found != texts_.end()) return found->second;
    if (!Files::isSafeRelativeName(path)) return std::nullopt;
    static constexpr std::array<std::string_view, 4> kExtensions{"", ".json", ".txt", ".xml"};
    const auto bare = root_ / std::filesystem::path(path);
    const auto& names = namesIn(bare.parent_path());
    const std::string name = bare.filename().string();
    for (const auto extension : kExtensions) {
        if (!names.contains(name + std::string(extension))) continue;
        auto file = bare;
        file += extension;
        if (auto text = Files::readFile(file)) return texts_.emplace(std::string(path), std::move(*text)).first->second;
    }
    return std::nullopt;
}

// A folder that cannot be read leaves an empty set, which is remembered like any other listing.
const std::set<std::string, std::less<>>& Resources::namesIn(const std::filesystem::path& folder) const {
    auto [it, added] = folders_.try_emplace(folder.string());
    if (!added) return it->second;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        it->second.insert(entry->path().filename().string());
    return it->second;
}

void Resources::addText(std::string path, std::string text) {
    texts_.insert_or_assign(std::move(path), std::move(text));
}

}  // namespace host
