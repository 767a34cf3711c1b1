#include "companion/managers/ZemAppConfig.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "companion/utils/OrvexSerialization.hpp"
#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Resources.hpp"

namespace Orvex::Framework::Managers {

namespace {

std::optional<ZemAppConfig>& current() {
    static std::optional<ZemAppConfig> config;
    return config;
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::filesystem::path userConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".config";
    return {};
}

}  // namespace

std::optional<ZemAppConfig> ZemAppConfig::FromJson(std::string_view text) {
    return Utils::OrvexSerialization::TryFromJson<ZemAppConfig>(text);
}

ZemAppConfig ZemAppConfig::Load(host::Host& host) {
    const auto text = host.resources().loadText(kResourcePath);
    if (!text) {
        host.log().error("Companion configuration not found: companion.json");
        return {};
    }
    auto config = FromJson(*text);
    if (!config) {
        host.log().error("Companion configuration unreadable: companion.json");
        return {};
    }
    if (!config->caFile.empty()) {
        const std::filesystem::path ca(config->caFile);
        if (ca.is_relative()) config->caFile = (host.resources().root() / ca).string();
    }
    return *config;
}

const ZemAppConfig& ZemAppConfig::Current() {
    auto& config = current();
    if (!config) {
        if (host::Host* h = host::Host::current()) return config.emplace(Load(*h));
        static const ZemAppConfig defaults;  // no host: nothing to read yet, and nothing remembered
        return defaults;
    }
    return *config;
}

void ZemAppConfig::SetCurrent(ZemAppConfig config) { current() = std::move(config); }

void ZemAppConfig::ResetCurrent() { current().reset(); }

std::string ZemAppConfig::AppToken() {
    if (const char* fromEnvironment = std::getenv(kTokenVariable); fromEnvironment && *fromEnvironment)
        return trimmed(fromEnvironment);
    const std::filesystem::path folder = userConfigFolder();
    if (folder.empty()) return {};
    const auto text = host::Files::readFile(folder / "fraction-shake" / "app-token");
    return text ? trimmed(*text) : std::string();
}

bool ZemAppConfig::LooksLikeAppToken(std::string_view token) {
    return token.size() == 40 &&
           std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace Orvex::Framework::Managers
