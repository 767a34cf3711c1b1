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

std::optional<std::string> Resources::loadText(std::string_view path) const {
    if (const auto found = texts_.find(path); found != texts_.end()) return found->second;
    if (!Files::isSafeRelativeName(path)) return std::nullopt;
    static constexpr std::array<std::string_view, 4> kExtensions{"", ".json", ".txt", ".xml"};
    for (const auto extension : kExtensions) {
        auto file = root_ / std::filesystem::path(path);
        file += extension;
        if (auto text = Files::readFile(file)) return texts_.emplace(std::string(path), std::move(*text)).first->second;
    }
    return std::nullopt;
}

void Resources::addText(std::string path, std::string text) {
    texts_.insert_or_assign(std::move(path), std::move(text));
}

}  // namespace host
