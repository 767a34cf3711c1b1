#pragma once
// The game sessions not yet reported to the service and the game's save data, each kept per
// player as a JSON file in the data folder:
//   "/sessionsCache_<id>.db"  a ZemApp::ReportSessionsData, oldest session first
//   "/gameSave_<id>.db"       a ZemApp::GameData
//   "/runningSession_<id>.db" a ZemApp::GameSessionData: the session being played, kept as it
//                             grows, so that a run killed before its pause still reports it
// A file that cannot be read is never replaced: host::Files sets it aside, or leaves it alone.
// <id> is the current player's id with every character other than an ASCII letter, a digit,
// '-' or '_' replaced by '_', so an id from the service never reaches outside its file name.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "companion/managers/ZemApp.hpp"
#include "companion/utils/OrvexMonoSingleton.hpp"
#include "host/Task.hpp"

namespace Orvex::Framework::Managers {

class ZemSaveCache : public Utils::OrvexMonoSingleton<ZemSaveCache> {
public:
    static constexpr std::int64_t CACHE_SIZE_1MB = 1048576;
    static constexpr std::int64_t CACHE_SIZE_5MB = 5242880;
    static constexpr std::int64_t CACHE_SIZE_10MB = 10485760;
    static constexpr std::int64_t CACHE_SIZE_20MB = 20971520;
    static constexpr std::int64_t CACHE_SIZE_50MB = 52428800;
    static constexpr std::int64_t CACHE_SIZE_100MB = 104857600;
    // Bound of the session cache, in UTF-16 bytes of its JSON text (see Utf16Size).
    static constexpr std::int64_t CACHE_SIZE_LIMIT = CACHE_SIZE_10MB;

    // None until loaded, and again after a successful report.
    inline static std::optional<ZemApp::ReportSessionsData> _sessionsCache;
    // None when there is no save.
    inline static std::optional<ZemApp::GameData> _gameSaveData;

    // File names of the current player.
    static std::string cacheFileName();
    static std::string gameSaveFileName();
    // The session cache, loaded from the current player's file on first use.
    static ZemApp::ReportSessionsData& sessionsCache();
    // The current save; while there is none, every read tries the file again.
    static const std::optional<ZemApp::GameData>& gameSaveData();

    // Appends an ended session and writes the cache within the bound; once written, the
    // session's running copy is removed.
    static void SaveGameSession(const ZemApp::GameSessionData& gameSession);
    // Moves the default player's cached sessions to userID (the current player) and deletes the
    // default player's session file; the default player's save becomes the save in memory.
    static void ClaimDefaultUserSessions(const std::string& userID);
    // Reports every cached session when the service can be reached (a task of the instance).
    // Does nothing while an earlier report is on its way.
    static void FlushCache();
    // Callback of the report: a result of 1000 forgets the cache and deletes its file.
    static void ReportSessionsDelegate(std::optional<ZemApp::ReportSessionsResultData> reportSessionsResultData,
                                       int dataSize);
    // The text of "/sessionsCache_0.db", or none when it does not exist.
    static std::optional<std::string> GetCachedDefaultUserSessions();
    static void LoadDefaultUserGameSave();
    static void LoadSessionsCache();
    static void LoadGameData();
    // Makes gameData the current save and writes it to the current player's save file.
    static void SaveGameData(const ZemApp::GameData& gameData);
    // Deletes the current player's session and save files and forgets both.
    static void ClearCache();

    // "/runningSession_<id>.db", by the id of the session's player.
    static std::string runningSessionFileName(std::string_view playerId);
    // Writes the running session, as it stands, to its player's running file.
    static void KeepRunningSession(const ZemApp::GameSessionData& session);
    // Caches every running session left by a run that did not end, each in the cache of the
    // player who played it, and removes its running file; a session already there is not
    // added again. Run at start, before anything else is cached.
    static void RecoverRunningSessions();

    // The id as it enters a file name.
    static std::string FileNameId(std::string_view id);
    // Bytes of the text encoded as UTF-16: two per 16-bit unit. Each malformed UTF-8 byte
    // counts as one unit, as a decoder replaces it with U+FFFD.
    static std::int64_t Utf16Size(std::string_view utf8);
    // The JSON text of the cache after dropping its oldest sessions, one at a time, until the
    // text's Utf16Size is at most `limit`; the dropped sessions leave `cache` too. Each session
    // is serialized once, whatever the number dropped.
    static std::string BoundedSessionsJson(ZemApp::ReportSessionsData& cache, std::int64_t limit = CACHE_SIZE_LIMIT);

    host::Task FlushCacheCoroutine();

private:
    // The bounded write of the session cache to the current player's file; false when the
    // file could not be written.
    static bool WriteSessionsCache();
    // A report's answer; appendedAtSend tells the sessions cached after it was sent.
    static void ReportAnswered(std::optional<ZemApp::ReportSessionsResultData> result, int dataSize,
                               std::uint64_t appendedAtSend);
};

}  // namespace Orvex::Framework::Managers
