#include "companion/managers/ZemSaveCache.hpp"

#include <algorithm>
#include <boost/mp11/algorithm.hpp>
#include <climits>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "companion/managers/CompanionLog.hpp"
#include "companion/managers/ZemComunications.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "companion/utils/StoredRecord.hpp"
#include "host/Files.hpp"
#include "host/Host.hpp"
#include "host/Http.hpp"
#include "host/Log.hpp"
#include "host/WebRequest.hpp"

namespace Orvex::Framework::Managers {

using Utils::OrvexSerialization;
using Load = host::Files::Load;

namespace {

const std::string kDefaultSessionsFile = "/sessionsCache_0.db";
const std::string kDefaultGameSaveFile = "/gameSave_0.db";
const std::string kRunningPrefix = "runningSession_";
const std::string kFileEnding = ".db";

// Sessions appended to the cache during this run; a report's answer keeps those that came
// after the report was sent.
std::uint64_t sessionsAppended = 0;

// Alive while a flush is on its way, up to the handling of its answer: held by the flush's task
// and then by the report's callback, so it goes with whichever ends, however it ends.
struct FlushInFlight {};
std::weak_ptr<FlushInFlight> flushInFlight;

host::Files* files() {
    host::Host* h = host::Host::current();
    return h ? &h->files() : nullptr;
}

bool writeFile(const std::string& name, const std::string& text) {
    host::Files* f = files();
    // Replaced atomically: a crash mid-write leaves the old content whole.
    return f && f->store(name, text);
}

// The sessions stored under `name`, appended to `into`. A file of no use is set aside, or left
// alone when it cannot be opened, and adds nothing.
Load readSessions(host::Files& f, const std::string& name, ZemApp::ReportSessionsData& into) {
    return f.load(name, [&into](const std::string& text) {
        auto read = Utils::ReadStoredRecord<ZemApp::ReportSessionsData>(text, {.arrayOfObjects = "game_sessions"});
        if (!read) return;
        for (auto& session : read->game_sessions) into.game_sessions.push_back(std::move(session));
    });
}

// Reads a save into `into` when the file holds one.
Load readSave(host::Files& f, const std::string& name, std::optional<ZemApp::GameData>& into) {
    return f.load(name, [&into](const std::string& text) {
        if (auto read = Utils::ReadStoredRecord<ZemApp::GameData>(text)) into = std::move(read);
    });
}

// The session cache of the player whose id enters file names as `fileId`.
std::string sessionsFileName(std::string_view fileId) { return "/sessionsCache_" + std::string(fileId) + kFileEnding; }

// Whether the cache holds the session a running copy was taken of: the same start, and all the
// copy's texts (a session only gains texts, and its end moves on).
bool holds(const ZemApp::ReportSessionsData& cache, const ZemApp::GameSessionData& running) {
    return std::any_of(cache.game_sessions.begin(), cache.game_sessions.end(), [&](const auto& cached) {
        return cached.player_id == running.player_id && cached.game_id == running.game_id &&
               cached.date_start == running.date_start && cached.game_info.size() >= running.game_info.size() &&
               std::equal(running.game_info.begin(), running.game_info.end(), cached.game_info.begin());
    });
}

void setAccessIcon(bool isEnabled) {
    // Only when the companion UI is there: a flush never builds the panels by itself.
    if (UI::ZemAppUI::instance) UI::ZemAppUI::instance->SetAccessIconEnabled(isEnabled);
}

// A ReportSessionsData is written as prefix, the sessions joined by ',', suffix.
struct SessionsWrapper {
    std::string prefix;
    std::string suffix;
};

const SessionsWrapper& sessionsWrapper() {
    static_assert(
        boost::mp11::mp_size<
            boost::describe::describe_members<ZemApp::ReportSessionsData, boost::describe::mod_public>>::value == 1,
        "the bounded write knows a cache of one member, game_sessions");
    static const SessionsWrapper wrapper = [] {
        const std::string empty = OrvexSerialization::ToJson(ZemApp::ReportSessionsData{});
        const std::string opening = "\"game_sessions\":[";
        const std::size_t split = empty.find(opening) + opening.size();
        return SessionsWrapper{empty.substr(0, split), empty.substr(split)};
    }();
    return wrapper;
}

std::string megabytes(std::int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(bytes) / 1048576.0);
    return text;
}

}  // namespace

// ---- names and measures ----------------------------------------------------------------------

std::string ZemSaveCache::FileNameId(std::string_view id) {
    std::string out;
    out.reserve(id.size());
    bool inMultibyte = false;
    for (const char c : id) {
        const auto byte = static_cast<unsigned char>(c);
        const bool allowed = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                             (byte >= '0' && byte <= '9') || byte == '-' || byte == '_';
        if (allowed) {
            out += c;
            inMultibyte = false;
        } else if ((byte & 0xC0) == 0x80 && inMultibyte) {
            // The rest of a character already replaced.
        } else {
            out += '_';
            inMultibyte = byte >= 0xC0;
        }
    }
    return out;
}

std::int64_t ZemSaveCache::Utf16Size(std::string_view utf8) {
    std::int64_t units = 0;
    std::size_t i = 0;
    const std::size_t n = utf8.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        std::uint32_t minimum = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++units;
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, minimum = 0x80, code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, minimum = 0x800, code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, minimum = 0x10000, code = lead & 0x07u;
        }
        bool valid = length != 0 && i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (valid && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))) valid = false;
        if (!valid) {
            ++units;  // U+FFFD for the one byte
            ++i;
            continue;
        }
        units += code >= 0x10000 ? 2 : 1;
        i += length;
    }
    return units * 2;
}

std::string ZemSaveCache::BoundedSessionsJson(ZemApp::ReportSessionsData& cache, std::int64_t limit) {
    const SessionsWrapper& wrapper = sessionsWrapper();
    auto& sessions = cache.game_sessions;
    const std::size_t count = sessions.size();

    // Written as ToJson(cache) writes it, remembering where each session starts and its size.
    std::string text = wrapper.prefix;
    std::vector<std::size_t> starts(count);
    std::vector<std::int64_t> units(count);
    std::int64_t total = Utf16Size(wrapper.prefix) + Utf16Size(wrapper.suffix);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            text += ',';
            total += 2;
        }
        starts[i] = text.size();
        const std::string session = OrvexSerialization::ToJson(sessions[i]);
        units[i] = Utf16Size(session);
        total += units[i];
        text += session;
    }
    text += wrapper.suffix;

    // The oldest sessions go one by one, the size falling by each one's text and its separator,
    // until the rest fits: the same sessions as dropping them and measuring anew each time.
    std::size_t dropped = 0;
    const bool logging = ZemApp::debugEnabled();
    while (total > limit && dropped < count) {
        const bool hasSeparator = count - dropped >= 2;
        total -= units[dropped] + (hasSeparator ? 2 : 0);
        ++dropped;
        if (logging)
            CompanionLog::debug(
                "Cache size reduced by removing oldest game session, current size is :" + megabytes(total) + " MB.");
    }
    if (dropped == 0) return text;

    const std::size_t keptFrom = dropped < count ? starts[dropped] : text.size() - wrapper.suffix.size();
    text.erase(wrapper.prefix.size(), keptFrom - wrapper.prefix.size());
    sessions.erase(sessions.begin(), sessions.begin() + static_cast<std::ptrdiff_t>(dropped));
    return text;
}

// ---- properties --------------------------------------------------------------------------------

std::string ZemSaveCache::cacheFileName() { return sessionsFileName(FileNameId(ZemApp::playerData().id)); }

std::string ZemSaveCache::gameSaveFileName() { return "/gameSave_" + FileNameId(ZemApp::playerData().id) + ".db"; }

ZemApp::ReportSessionsData& ZemSaveCache::sessionsCache() {
    if (!_sessionsCache) LoadSessionsCache();
    return *_sessionsCache;
}

const std::optional<ZemApp::GameData>& ZemSaveCache::gameSaveData() {
    if (!_gameSaveData) LoadGameData();
    return _gameSaveData;
}

// ---- loading -----------------------------------------------------------------------------------

void ZemSaveCache::LoadSessionsCache() {
    _sessionsCache.emplace();
    host::Files* f = files();
    const Load found = f ? readSessions(*f, cacheFileName(), *_sessionsCache) : Load::Missing;
    if (found == Load::Missing) CompanionLog::debug("No cache found, creating a new one.");
    if (found == Load::Used)
        CompanionLog::debug("Sessions cache found with: " + std::to_string(_sessionsCache->game_sessions.size()) +
                            " sessions");
}

void ZemSaveCache::LoadGameData() {
    _gameSaveData.reset();
    if (host::Files* f = files()) readSave(*f, gameSaveFileName(), _gameSaveData);
}

std::optional<std::string> ZemSaveCache::GetCachedDefaultUserSessions() {
    host::Files* f = files();
    if (!f || !f->exists(kDefaultSessionsFile)) return std::nullopt;
    return f->readText(kDefaultSessionsFile);
}

void ZemSaveCache::LoadDefaultUserGameSave() {
    if (host::Files* f = files()) readSave(*f, kDefaultGameSaveFile, _gameSaveData);
}

// ---- writing -----------------------------------------------------------------------------------

bool ZemSaveCache::WriteSessionsCache() { return writeFile(cacheFileName(), BoundedSessionsJson(sessionsCache())); }

void ZemSaveCache::SaveGameSession(const ZemApp::GameSessionData& gameSession) {
    sessionsCache().game_sessions.push_back(gameSession);
    ++sessionsAppended;
    // Once the session is safely cached, its running copy has done its work.
    if (WriteSessionsCache())
        if (host::Files* f = files()) f->remove(runningSessionFileName(gameSession.player_id));
}

void ZemSaveCache::ClaimDefaultUserSessions(const std::string& userID) {
    host::Files* f = files();
    if (!f || !f->exists(kDefaultSessionsFile)) return;
    // The default player claiming its own file would write it and then delete it.
    if (cacheFileName() == kDefaultSessionsFile) return;

    ZemApp::ReportSessionsData claimed;
    const Load found = readSessions(*f, kDefaultSessionsFile, claimed);
    // A file that cannot be opened may hold sessions: it stays for a later claim.
    if (found != Load::Locked) {
        auto& sessions = sessionsCache().game_sessions;
        for (auto& session : claimed.game_sessions) {
            session.player_id = userID;
            sessions.push_back(std::move(session));
            ++sessionsAppended;
        }
        // The default player's sessions are deleted only once they are safely in the player's file.
        if (WriteSessionsCache() && found == Load::Used) f->remove(kDefaultSessionsFile);
    }
    LoadDefaultUserGameSave();
}

void ZemSaveCache::SaveGameData(const ZemApp::GameData& gameData) {
    _gameSaveData = gameData;
    writeFile(gameSaveFileName(), OrvexSerialization::ToJson(gameData));
}

void ZemSaveCache::ClearCache() {
    if (host::Files* f = files()) {
        f->remove(cacheFileName());
        f->remove(gameSaveFileName());
    }
    _sessionsCache.reset();
    _gameSaveData.reset();
}

// ---- the running session -------------------------------------------------------------------------

std::string ZemSaveCache::runningSessionFileName(std::string_view playerId) {
    return "/" + kRunningPrefix + FileNameId(playerId) + kFileEnding;
}

void ZemSaveCache::KeepRunningSession(const ZemApp::GameSessionData& session) {
    writeFile(runningSessionFileName(session.player_id), OrvexSerialization::ToJson(session));
}

void ZemSaveCache::RecoverRunningSessions() {
    host::Files* f = files();
    if (!f) return;
    for (const std::string& file : f->namesStartingWith(kRunningPrefix)) {
        if (!file.ends_with(kFileEnding)) continue;
        const std::string running = "/" + file;
        std::optional<ZemApp::GameSessionData> session;
        const Load found = f->load(running, [&session](const std::string& text) {
            session = Utils::ReadStoredRecord<ZemApp::GameSessionData>(text);
        });
        if (!session) {
            if (found == Load::Used) f->remove(running);  // an empty file: nothing to recover
            continue;
        }

        // Into the cache of the player it was played by, whoever plays now.
        const std::string id =
            file.substr(kRunningPrefix.size(), file.size() - kRunningPrefix.size() - kFileEnding.size());
        const std::string cacheFile = sessionsFileName(id);
        const bool inMemory = _sessionsCache && cacheFile == cacheFileName();
        ZemApp::ReportSessionsData onDisk;
        if (!inMemory && readSessions(*f, cacheFile, onDisk) == Load::Locked) continue;
        ZemApp::ReportSessionsData& cache = inMemory ? *_sessionsCache : onDisk;
        // A run cut short between caching the session and removing this file cached it already.
        if (!holds(cache, *session)) {
            cache.game_sessions.push_back(*session);
            if (inMemory) ++sessionsAppended;
        }
        if (writeFile(cacheFile, BoundedSessionsJson(cache))) {
            f->remove(running);
            CompanionLog::info("The session of a run that did not end, started " + session->date_start + ", is cached");
        }
    }
}

// ---- reporting ---------------------------------------------------------------------------------

void ZemSaveCache::FlushCache() {
    // A second report of the same sessions would reach the service twice; they wait for the
    // next flush instead.
    if (!flushInFlight.expired()) {
        CompanionLog::debug("A report is on its way; the sessions wait for the next flush");
        return;
    }
    if (ZemSaveCache* cache = Instance()) cache->startTask(cache->FlushCacheCoroutine());
}

host::Task ZemSaveCache::FlushCacheCoroutine() {
    auto inFlight = std::make_shared<FlushInFlight>();
    flushInFlight = inFlight;
    setAccessIcon(true);
    const std::shared_ptr<host::WebRequest> check = ZemComunications::ConnectionCheck();
    co_await check;
    if (check->error()) {
        setAccessIcon(false);
        co_return;
    }
    const std::string text = OrvexSerialization::ToJson(sessionsCache());
    const std::int64_t size = Utf16Size(text);
    const int dataSize = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    const std::uint64_t appendedAtSend = sessionsAppended;
    ZemApp* manager = ZemApp::Instance();
    if (!manager) {
        setAccessIcon(false);
        co_return;
    }
    manager->ReportSessions(
        text,
        [appendedAtSend, inFlight = std::move(inFlight)](std::optional<ZemApp::ReportSessionsResultData> result,
                                                         int reportedSize) {
            ReportAnswered(std::move(result), reportedSize, appendedAtSend);
        },
        dataSize);
}

void ZemSaveCache::ReportSessionsDelegate(std::optional<ZemApp::ReportSessionsResultData> reportSessionsResultData,
                                          int dataSize) {
    ReportAnswered(std::move(reportSessionsResultData), dataSize, sessionsAppended);
}

void ZemSaveCache::ReportAnswered(std::optional<ZemApp::ReportSessionsResultData> result, int /*dataSize*/,
                                  std::uint64_t appendedAtSend) {
    setAccessIcon(false);
    if (!result || result->s != static_cast<int>(ZemApp::EReportSessionsResult::Ok)) return;
    // The service took the report, whatever it says it processed. Sessions cached while the
    // report was on its way were not in it: they stay for the next flush.
    const std::uint64_t later = sessionsAppended - appendedAtSend;
    if (_sessionsCache && later > 0) {
        auto& sessions = _sessionsCache->game_sessions;
        const std::size_t keep = later < sessions.size() ? static_cast<std::size_t>(later) : sessions.size();
        sessions.erase(sessions.begin(), sessions.end() - static_cast<std::ptrdiff_t>(keep));
        if (!sessions.empty()) {
            WriteSessionsCache();
            return;
        }
    }
    _sessionsCache.reset();
    if (host::Files* f = files()) f->remove(cacheFileName());
}

}  // namespace Orvex::Framework::Managers
