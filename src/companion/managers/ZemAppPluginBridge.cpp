#include "companion/managers/ZemAppPluginBridge.hpp"

#include <boost/json.hpp>
#include <cstdlib>
#include <exception>

#include "companion/managers/AndroidJava.hpp"
#include "companion/managers/CompanionLog.hpp"
#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"

namespace Orvex::Framework::Managers {

namespace {

constexpr const char* kPluginClass = "orvex.com.zemapp.ZemApp";
// A logged-user record is a few hundred bytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxFileSize = 64 * 1024;

bool onAndroid() {
    if (host::Host* h = host::Host::current()) return h->platform().kind() == host::PlatformKind::Android;
    return host::Platform::current() == host::PlatformKind::Android;
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Blanks every non-empty "password" text, wherever it sits; true when one was found.
bool blankPasswords(boost::json::value& value) {
    bool changed = false;
    if (auto* object = value.if_object()) {
        for (auto& member : *object) {
            if (member.key() == "password" && member.value().is_string()) {
                if (!member.value().get_string().empty()) {
                    member.value() = "";
                    changed = true;
                }
            } else {
                changed = blankPasswords(member.value()) || changed;
            }
        }
    } else if (auto* array = value.if_array()) {
        for (auto& item : *array) changed = blankPasswords(item) || changed;
    }
    return changed;
}

// The text to hand to the store: unchanged unless it carries a password, which must never be
// kept where every game of the maker can read it. Empty when it is not a JSON object, or when
// the text without its password would not be JSON (a number beyond a double's range is
// written back as no JSON number).
std::optional<std::string> storableText(const std::string& userInfo) {
    boost::system::error_code error;
    boost::json::value parsed = boost::json::parse(userInfo, error);
    if (error || !parsed.is_object()) return std::nullopt;
    if (!blankPasswords(parsed)) return userInfo;
    std::string blanked = boost::json::serialize(parsed);
    boost::json::parse(blanked, error);
    if (error) return std::nullopt;
    return blanked;
}

bool isJsonObject(const std::string& text) {
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(text, error);
    return !error && parsed.is_object();
}

std::string androidGet() {
    AndroidJava* java = AndroidJava::Current();
    if (!java) return {};
    try {
        const auto plugin = java->construct(kPluginClass, {});
        return AndroidJava::AsString(java->call(plugin, "getActiveSessionInfo", {}));
    } catch (const std::exception& e) {
        CompanionLog::error(std::string("ZemAppPluginBridge: ") + e.what());
        return {};
    }
}

void androidSet(const std::string& userInfo) {
    AndroidJava* java = AndroidJava::Current();
    if (!java) return;
    try {
        const auto plugin = java->construct(kPluginClass, {});
        java->call(plugin, "setActiveSessionInfo", {userInfo});
    } catch (const std::exception& e) {
        CompanionLog::error(std::string("ZemAppPluginBridge: ") + e.what());
    }
}

}  // namespace

std::filesystem::path ZemAppPluginBridge::SharedFolder() {
    if (sharedFolderOverride_) return *sharedFolderOverride_;
    if (const std::string own = envOrEmpty("ORVEX_ZEMAPP_DIR"); !own.empty()) return own;
    std::filesystem::path base = envOrEmpty("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (base.empty() || base.is_relative()) {
        const std::string home = envOrEmpty("HOME");
        if (home.empty()) return {};
        base = std::filesystem::path(home) / ".local" / "share";
    }
    return base / "orvex" / "zemapp";
}

void ZemAppPluginBridge::SetSharedFolder(std::optional<std::filesystem::path> folder) {
    sharedFolderOverride_ = std::move(folder);
}

std::string ZemAppPluginBridge::GetLoggedUserInfo() {
    if (onAndroid()) return androidGet();

    const auto folder = SharedFolder();
    if (folder.empty()) return {};
    const auto path = folder / std::string_view(kLoggedUserFile).substr(1);
    const std::optional<std::string> text = host::Files::readFile(path, kMaxFileSize);
    if (!text || text->empty()) return {};
    // Someone else's edit or a broken disk must not offer a user that cannot be read.
    if (!isJsonObject(*text)) {
        CompanionLog::warning("ZemAppPluginBridge: ignoring unreadable " + path.string());
        return {};
    }
    return *text;
}

void ZemAppPluginBridge::SetLoggedUserInfo(const std::string& userInfo) {
    std::optional<std::string> text;
    if (!userInfo.empty()) {
        text = storableText(userInfo);
        if (!text) {
            CompanionLog::error("ZemAppPluginBridge: not a logged-user record, not stored");
            return;
        }
    }
    if (onAndroid()) {
        androidSet(text.value_or(std::string()));
        return;
    }

    const auto folder = SharedFolder();
    if (folder.empty()) {
        CompanionLog::error("ZemAppPluginBridge: no user data folder to keep the logged user in");
        return;
    }
    host::Files files(folder);
    const bool done = text ? files.writeText(kLoggedUserFile, *text) : files.remove(kLoggedUserFile);
    if (!done) CompanionLog::error("ZemAppPluginBridge: could not write " + files.dataPath() + kLoggedUserFile);
}

}  // namespace Orvex::Framework::Managers
