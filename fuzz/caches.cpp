// The companion's files in the data folder, each loaded through its real loader: the
// key-value cache, the player's session cache and the player's save. What a loader takes is
// what the stored-record reader reads; a refused file leaves nothing loaded; what was loaded, once
// written again, comes back the same.

#include <algorithm>

#include "FuzzSupport.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemCache.hpp"
#include "companion/managers/ZemSaveCache.hpp"

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemCache;
using Orvex::Framework::Managers::ZemSaveCache;
using Orvex::Framework::Utils::OrvexSerialization;
using Orvex::Framework::Utils::TextDictionary;

namespace {

template <class Record>
std::string json(const Record& record) {
    return OrvexSerialization::ToJson(record);
}

// `input` is the raw bytes put on disk, `text` the same without a byte order mark, as the loader
// should see it. The static cache is reset before loading, or entries from the previous input
// would still be there.
void keyValueCache(std::string_view input, std::string_view text) {
    fuzz::putDataFile("cache.txt", input);
    ZemCache::_cacheDiactionary.reset();
    ZemCache::LoadCache();
    // One entry per key, the last one of the file winning.
    TextDictionary expected;
    // A refused text counts as an empty dictionary. A repeated key keeps its first position but
    // takes its last value: a=1, b=2, a=3 is expected as a=3, b=2.
    for (const auto& entry : fuzz::checkStoredRecord<TextDictionary>(text).value_or(TextDictionary{})) {
        const auto found =
            std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == entry.first; });
        if (found != expected.end())
            found->second = entry.second;
        else
            expected.push_back(entry);
    }
    fuzz::expect(ZemCache::cacheDiactionary() == expected, "the key-value cache loaded other entries", input);
    if (expected.empty()) return;

    ZemCache::SetString("probe", "value");
    ZemCache::SaveCache();
    // A copy, taken before the reset. Afterwards the accessor has to bring the entries back from
    // the file just saved for the comparison to hold.
    const TextDictionary saved = ZemCache::cacheDiactionary();
    ZemCache::_cacheDiactionary.reset();
    fuzz::expect(ZemCache::cacheDiactionary() == saved, "the key-value cache does not come back the same", input);
}

void sessionsCache(std::string_view input, std::string_view text) {
    // The first character is dropped before the name is joined to the folder: a name with a
    // leading '/' is an absolute path, and joining it would replace the folder instead of
    // extending it.
    fuzz::putDataFile(ZemSaveCache::cacheFileName().substr(1), input);
    ZemSaveCache::_sessionsCache.reset();
    ZemSaveCache::LoadSessionsCache();
    const auto read = fuzz::checkStoredRecord<ZemApp::ReportSessionsData>(text, {.arrayOfObjects = "game_sessions"});
    // Compared as JSON text. A refused file must leave the same as a default record, so both
    // outcomes are covered by one check.
    fuzz::expect(json(ZemSaveCache::sessionsCache()) == json(read.value_or(ZemApp::ReportSessionsData{})),
                 "the session cache loaded other sessions", input);
    if (!read) return;

    ZemApp::GameSessionData probe;
    // The probe carries the current player's id, so the player must be set before this function
    // runs.
    probe.player_id = ZemApp::playerData().id;
    probe.game_id = 7;
    probe.date_end = "2026-12-25 01:00:00";
    ZemSaveCache::SaveGameSession(probe);
    const std::string saved = json(ZemSaveCache::sessionsCache());
    ZemSaveCache::_sessionsCache.reset();
    fuzz::expect(json(ZemSaveCache::sessionsCache()) == saved, "the session cache does not come back the same", input);
}

void gameSave(std::string_view input, std::string_view text) {
    fuzz::putDataFile(ZemSaveCache::gameSaveFileName().substr(1), input);
    ZemSaveCache::_gameSaveData.reset();
    ZemSaveCache::LoadGameData();
    const auto read = fuzz::checkStoredRecord<ZemApp::GameData>(text);
    const auto& loaded = ZemSaveCache::gameSaveData();
    // The order matters: once both sides are known to agree on having a value, `!read` guards the
    // two dereferences.
    fuzz::expect(loaded.has_value() == read.has_value() && (!read || json(*loaded) == json(*read)),
                 "the save loaded is not the save read", input);
    if (!loaded) return;

    // Copied because `loaded` is bound by reference, and the comparison below must not depend on
    // it after the cache is reset.
    const ZemApp::GameData saved = *loaded;
    ZemSaveCache::SaveGameData(saved);
    ZemSaveCache::_gameSaveData.reset();
    const auto& again = ZemSaveCache::gameSaveData();
    fuzz::expect(again && json(*again) == json(saved), "the save does not come back the same", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::textOf(data, size);
    const std::string_view read = fuzz::asRead(input);
    // Set on each input before the checks, as the session probe reads the player's id. The folder
    // is emptied once, then the three checks write their own files to it in turn.
    ZemApp::SetPlayerData(ZemApp::PlayerData("fuzz-player", "Fuzz"));
    fuzz::clearDataFolder();
    keyValueCache(input, read);
    sessionsCache(input, read);
    gameSave(input, read);
    return 0;
}
