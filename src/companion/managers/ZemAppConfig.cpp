/*
 * Builds the companion's settings in layers and supplies the application token separately. Load
 * starts from the JSON in the assets, or from the defaults, lets environment variables replace
 * single fields, and checks both addresses last, so that values from either source pass the same
 * test. Current keeps the loaded result until SetCurrent or ResetCurrent changes it. AppToken is
 * looked up afresh on each call and does not enter that kept state.
 */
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

const char* variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so it cannot blank out a value from the
    // file.
    return value && *value ? value : nullptr;
}

// An origin of a URL and nothing more: the service path is the client's to add.
bool isOrigin(std::string_view address) {
    for (const std::string_view scheme : {"https://", "http://"})
        if (address.starts_with(scheme)) {
            const std::string_view rest = address.substr(scheme.size());
            return !rest.empty() && rest.find_first_of("/?#@ \t") == std::string_view::npos;
        }
    return false;
}

ZemAppConfig fromAssets(host::Host& host) {
    const auto text = host.resources().loadText(ZemAppConfig::kResourcePath);
    if (!text) {
        host.log().error("Companion configuration not found: companion.json");
        return {};
    }
    auto config = ZemAppConfig::FromJson(*text);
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

}  // namespace

std::optional<ZemAppConfig> ZemAppConfig::FromJson(std::string_view text) {
    return Utils::OrvexSerialization::TryFromJson<ZemAppConfig>(text);
}

ZemAppConfig ZemAppConfig::Load(host::Host& host) {
    ZemAppConfig config = fromAssets(host);
    if (const char* address = variable(kServiceVariable)) config.serviceAddress = address;
    if (const char* address = variable(kPublicSiteVariable)) config.publicSiteAddress = address;
    // Made absolute against the working folder here, whereas a relative path from the file was
    // already joined to the assets folder in fromAssets.
    if (const char* ca = variable(kCaFileVariable)) config.caFile = std::filesystem::absolute(ca).string();
    for (std::string* address : {&config.serviceAddress, &config.publicSiteAddress}) {
        if (address->ends_with('/')) address->pop_back();
        if (!address->empty() && !isOrigin(*address)) {
            host.log().error("Companion service address ignored, not http(s)://HOST[:PORT]: " + *address);
            address->clear();
        }
    }
    return config;
}

const ZemAppConfig& ZemAppConfig::Current() {
    auto& config = current();
    if (!config) {
        // Defaults that Load fell back on are remembered too, so a missing file is not tried again
        // until ResetCurrent.
        if (host::Host* h = host::Host::current()) return config.emplace(Load(*h));
        static const ZemAppConfig defaults;  // no host: nothing to read yet, and nothing remembered
        return defaults;
    }
    return *config;
}

void ZemAppConfig::SetCurrent(ZemAppConfig config) { current() = std::move(config); }

void ZemAppConfig::ResetCurrent() { current().reset(); }

std::string ZemAppConfig::AppToken() {
    // A variable holding only white space still wins over the file and yields an empty token.
    if (const char* fromEnvironment = variable(kTokenVariable)) return trimmed(fromEnvironment);
    const std::filesystem::path folder = userConfigFolder();
    if (folder.empty()) return {};
    const auto text = host::Files::readFile(folder / "fraction-shake" / "app-token");
    return text ? trimmed(*text) : std::string();
}

bool ZemAppConfig::LooksLikeAppToken(std::string_view token) {
    return token.size() == 40 && std::all_of(token.begin(), token.end(),
                                             [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace Orvex::Framework::Managers
