#pragma once
// The companion's deployment configuration (assets/companion.json) and the application token,
// which is a setting of the machine, never part of the configuration file or the code.

#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

namespace host {
class Host;
}

namespace Orvex::Framework::Managers {

struct ZemAppConfig {
    int gameID = 0;
    bool debug = false;
    int URLType = 0;  // an EUrlType value
    std::string developmentHost;
    std::string productionHost;
    std::string connectionCheckHost;      // the service's public site, checked over plain http
    std::string caFile;                   // extra certificate authorities; relative to the assets folder
    std::string serviceScheme = "https";  // "http" only for a local test service
    // The full privacy notice and terms of use on the maker's site, opened in the device's browser.
    std::string noticePrivacy;
    std::string termsConditions;
    // A service of one's own, as "https://HOST:PORT": when set it stands for both hosts and the
    // scheme. The public site likewise ("http://HOST:PORT"), for the connection check.
    std::string serviceAddress;
    std::string publicSiteAddress;

    static constexpr std::string_view kResourcePath = "companion";
    static constexpr const char* kTokenVariable = "FRACTION_SHAKE_APP_TOKEN";
    // Set, they win over the file, so that one installed game can be pointed at a local service.
    static constexpr const char* kServiceVariable = "FRACTION_SHAKE_SERVICE";
    static constexpr const char* kPublicSiteVariable = "FRACTION_SHAKE_SERVICE_SITE";
    static constexpr const char* kCaFileVariable = "FRACTION_SHAKE_CA_FILE";  // relative to the working folder

    // None for an empty or unreadable text.
    static std::optional<ZemAppConfig> FromJson(std::string_view text);
    // From the host's assets; the defaults (with a logged error) when the file is missing or unreadable.
    // The variables above are applied either way; an address that is not http(s)://HOST[:PORT] is
    // dropped with a logged error.
    static ZemAppConfig Load(host::Host& host);
    // The configuration in use: the one set, else the running host's file, read once.
    static const ZemAppConfig& Current();
    static void SetCurrent(ZemAppConfig config);
    static void ResetCurrent();  // the next Current() reads the file again

    // FRACTION_SHAKE_APP_TOKEN, else ($XDG_CONFIG_HOME or ~/.config)/fraction-shake/app-token;
    // empty when neither is there. Surrounding white space is dropped.
    static std::string AppToken();
    static bool LooksLikeAppToken(std::string_view token);  // 40 lowercase hexadecimal digits
};
BOOST_DESCRIBE_STRUCT(ZemAppConfig, (),
                      (gameID, debug, URLType, developmentHost, productionHost, connectionCheckHost, caFile,
                       serviceScheme, noticePrivacy, termsConditions, serviceAddress, publicSiteAddress))

}  // namespace Orvex::Framework::Managers
