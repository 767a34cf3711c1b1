// The logged-user record the device keeps for all of the maker's games: what the store hands
// back, what the session panel reads from it, and what is stored (never a password).

#include <boost/json.hpp>
#include <filesystem>

#include "FuzzSupport.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "host/Files.hpp"

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppPluginBridge;
using Orvex::Framework::Utils::OrvexSerialization;

namespace {

constexpr std::size_t kStoreLimit = 64 * 1024;  // the store hands back no larger file

bool isJsonObject(std::string_view text) {
    boost::system::error_code error;
    const boost::json::value parsed = boost::json::parse(text, error);
    return !error && parsed.is_object();
}

bool hasPassword(const boost::json::value& value) {
    if (const auto* object = value.if_object()) {
        for (const auto& member : *object) {
            const auto* text = member.value().if_string();
            if ((member.key() == "password" && text && !text->empty()) || hasPassword(member.value())) return true;
        }
    } else if (const auto* array = value.if_array()) {
        for (const auto& item : *array)
            if (hasPassword(item)) return true;
    }
    return false;
}

std::optional<std::string> storedText() {
    return host::Files::readFile(ZemAppPluginBridge::SharedFolder() / "logged-user.json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    fuzz::clearDataFolder();
    ZemAppPluginBridge::SetSharedFolder(fuzz::dataFiles().dataPath());
    const std::string text(input);
    const std::string onDisk(fuzz::asRead(input));  // as a reader of the file sees it

    // What another game (or a broken disk) left in the store comes back unchanged, or not at all.
    fuzz::putDataFile("logged-user.json", input);
    const std::string got = ZemAppPluginBridge::GetLoggedUserInfo();
    fuzz::expect(got.empty() || got == onDisk, "the store changed the text it handed back", input);
    fuzz::expect(got.empty() == (onDisk.empty() || !isJsonObject(onDisk)) || size > kStoreLimit,
                 "the store handed back a text that is no record, or refused one", input);
    const auto record = fuzz::checkRecord<ZemApp::LoggedUserData>(got);

    // Storing keeps the text minus its passwords, or refuses it and leaves the store as it was.
    ZemAppPluginBridge::SetLoggedUserInfo(text);
    const std::optional<std::string> stored = storedText();
    if (text.empty()) {
        fuzz::expect(!stored, "storing nothing kept a record", input);
    } else if (!isJsonObject(text)) {
        fuzz::expect(stored == onDisk, "a refused text changed the store", input);
    } else if (!hasPassword(boost::json::parse(text))) {
        fuzz::expect(stored == text, "a text without password changed", input);
    } else if (stored != onDisk) {
        fuzz::expect(stored && isJsonObject(*stored), "what was stored is no record", input);
        fuzz::expect(!hasPassword(boost::json::parse(*stored)), "a password was stored", input);
    }

    // A record read is stored and read back the same, without its password.
    if (record) {
        ZemApp::LoggedUserData expected = *record;
        if (expected.playerData) expected.playerData->password.clear();
        ZemAppPluginBridge::SetLoggedUserInfo(OrvexSerialization::ToJson(*record));
        const auto back = OrvexSerialization::FromJson<ZemApp::LoggedUserData>(ZemAppPluginBridge::GetLoggedUserInfo());
        fuzz::expect(back && OrvexSerialization::ToJson(*back) == OrvexSerialization::ToJson(expected),
                     "a stored record does not come back the same", input);
    }
    return 0;
}
