/*
 * Takes in the game sessions a client reports, and answers for a player's newest save and trophy
 * count. A report is parsed and each session turned into a Candidate, on several threads if there
 * are many; then one write transaction stores the new sessions, raises the level results they
 * improve and counts the trophies. The content hash makes a report repeatable: a session already
 * stored is taken again without changing anything. A session that cannot be used is refused alone
 * and logged, while the rest of its report goes through.
 */
#include "service/Sessions.hpp"

#include <algorithm>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "companion/protocol/JsonRecords.hpp"
#include "companion/protocol/ServiceDate.hpp"
#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/protocol/WholeNumber.hpp"
#include "service/Secrets.hpp"
#include "service/TrophyRule.hpp"

namespace service {

namespace {

using Orvex::Framework::Localization::ServiceMessageKeys;
using Orvex::Framework::Managers::ServiceDate;
using Orvex::Framework::Utils::JsonRecords;
using Orvex::Framework::Utils::JsonValue;
using Records = Sessions::Records;

// A session ready to store: everything worked out before the write, which holds up every other
// writer while it runs.
struct Candidate {
    std::size_t position;  // in the report, for the log
    std::int64_t playerId;
    Records::GameSessionData session;
    std::string digest;
    std::string gameInfo;
    std::int64_t dateEndOrder;
    std::vector<TrophyRule::LevelResult> levels;
};

// Dates in the client's text, as a number that orders them; an unreadable one is the earliest.
std::int64_t dateOrder(const std::string& date) {
    return ServiceDate::Read(date).value_or(ServiceDate::Earliest()).time_since_epoch().count();
}

// One answer for three failures: no game_sessions at all, unreadable JSON, and JSON without the
// list. Only the log tells the last two apart.
Records::ReportSessionsResultData missingParameters() {
    Records::ReportSessionsResultData answer;
    answer.s = static_cast<int>(Records::EReportSessionsResult::MissingParameters);
    answer.m = std::string(ServiceMessageKeys::kReportSessionsMissingParameters);
    return answer;
}

std::int64_t countTrophies(SqlTransaction& tx, std::int64_t playerId, std::int64_t gameId) {
    const auto count = tx.value("SELECT COUNT(*) FROM level_results WHERE player_id = ? AND game_id = ? AND stars >= ?",
                                {playerId, gameId, TrophyRule::kTrophyStars});
    return count ? std::get<std::int64_t>(*count) : 0;
}

// A session of a report as read: ready to store, or refused and why.
struct Reading {
    std::optional<Candidate> candidate;
    std::string refusal;
};

// A report of 255 sessions is read on the calling thread alone; from 256 on, helpers may join in.
constexpr std::size_t kReadAloneBelow = 256;

// Runs on several threads at once, so it touches nothing shared but the parsed item, which it only
// reads. Problems come back as a refusal text rather than an exception, so that one bad session
// does not end the whole report.
Reading readSession(const JsonValue& item, std::int64_t gameId) {
    if (item.kind != JsonValue::Kind::Object) return {std::nullopt, "not a record"};
    Records::GameSessionData session;
    try {
        session = JsonRecords::FromValue<Records::GameSessionData>(item);
    } catch (const JsonRecords::Error& e) {
        return {std::nullopt, std::string("unreadable (") + e.what() + ")"};
    }
    if (session.game_id != gameId)
        return {std::nullopt,
                "game " + std::to_string(session.game_id) + " is not the token's game " + std::to_string(gameId)};
    const auto playerId = Orvex::Framework::Utils::ReadLongWholeNumber(session.player_id);
    if (!playerId) return {std::nullopt, "no player id"};
    // The digest is taken over the record written out again, not over the client's text, so the
    // same session sent with other spacing still has the same hash and is found to be a duplicate.
    // All the derived values are worked out before session is moved into the candidate.
    std::string digest = Secrets::digest(JsonRecords::ToJson(session));
    std::string gameInfo = JsonRecords::ToJson(session.game_info);
    const std::int64_t dateEndOrder = dateOrder(session.date_end);
    std::vector<TrophyRule::LevelResult> levels = TrophyRule::levelsFinished(session.game_info);
    return {Candidate{0, *playerId, std::move(session), std::move(digest), std::move(gameInfo), dateEndOrder,
                      std::move(levels)},
            {}};
}

}  // namespace

Sessions::Sessions(Database& database, const Clock& clock, ServiceLog& log)
    : database_(database), clock_(clock), log_(log) {
    Secrets::initialize();
}

Records::ReportSessionsResultData Sessions::report(std::int64_t gameId, std::optional<std::string_view> gameSessions) {
    if (!gameSessions) return missingParameters();
    JsonValue root;
    try {
        root = JsonRecords::parse(*gameSessions);
    } catch (const JsonRecords::Error& e) {
        log_.write(std::string("report refused: unreadable JSON (") + e.what() + ")");
        return missingParameters();
    }
    const JsonValue* list = root.kind == JsonValue::Kind::Object ? root.member("game_sessions") : nullptr;
    if (!list || list->kind != JsonValue::Kind::Array) {
        log_.write("report refused: no list of game_sessions");
        return missingParameters();
    }

    // Read on several threads when there are many: a cache flushed after long offline play holds
    // thousands, and each costs more to read than to store.
    std::vector<Reading> readings(list->items.size());
    // Each thread takes every step-th session from its own start: with a step of 4, one reads 0,
    // 4, 8 and the next 1, 5, 9. No slot is written by two threads and the vector does not grow
    // meanwhile, so no lock is needed.
    const auto readFrom = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < readings.size(); i += step) readings[i] = readSession(list->items[i], gameId);
    };
    // The calling thread reads too, hence the minus one: 8 cores are clamped to 4 and give 3
    // helpers, 2 cores give 1. hardware_concurrency may return 0 when it cannot tell; that is
    // clamped to 1 and gives no helpers.
    const std::size_t helpers =
        readings.size() < kReadAloneBelow ? 0 : std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4) - 1;
    std::vector<std::future<void>> reading;
    for (std::size_t h = 1; h <= helpers; ++h)
        reading.push_back(std::async(std::launch::async, readFrom, h, helpers + 1));
    readFrom(0, helpers + 1);
    // Waits for each helper before the readings are used, and rethrows here what a helper threw.
    for (std::future<void>& r : reading) r.get();

    int refused = 0;
    const auto refuse = [&](std::size_t position, const std::string& why) {
        ++refused;
        log_.write("report: session " + std::to_string(position) + " refused: " + why);
    };
    std::vector<Candidate> candidates;
    // Back on one thread and in the report's order, which the log lines and the choice of reporter
    // below depend on. The position is filled in here because readSession does not know it.
    for (std::size_t i = 0; i < readings.size(); ++i) {
        if (!readings[i].candidate) {
            refuse(i, readings[i].refusal);
            continue;
        }
        candidates.push_back(std::move(*readings[i].candidate));
        candidates.back().position = i;
    }
    root = JsonValue();  // a large report's tree is many times its text: let it go before the write

    Records::ReportSessionsResultData answer;
    answer.s = static_cast<int>(Records::EReportSessionsResult::Ok);
    answer.m = std::string(ServiceMessageKeys::kReportSessionsOk);
    struct Stored {
        int processed = 0;
        int trophies = 0;
        std::vector<std::size_t> unknownPlayers;
    };
    const Stored stored = database_.write([&](SqlTransaction& tx) {
        Stored out;
        std::map<std::int64_t, bool> known;
        std::optional<std::int64_t> reporter;
        // The best stars of each player's level over the sessions stored now, each written once:
        // a cache holds the same levels many times over.
        std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> best;
        const std::int64_t now = clock_.now();
        for (const Candidate& c : candidates) {
            // Each player is looked up once for a report, however many sessions they have in it.
            auto [entry, fresh] = known.try_emplace(c.playerId, false);
            if (fresh) entry->second = !tx.run("SELECT 1 FROM players WHERE id = ?", {c.playerId}).empty();
            if (!entry->second) {
                out.unknownPlayers.push_back(c.position);
                continue;
            }
            // Counted before the insert, so a session sent a second time is still reported as
            // processed. The reporter ends up as the last known player in the report: for players
            // 7, 7 and 9 it is 9.
            ++out.processed;
            reporter = c.playerId;
            const Records::GameSessionData& s = c.session;
            // RETURNING gives a row only for a session really inserted; on a conflict of hashes
            // the result is empty.
            const bool inserted =
                !tx.run(
                       "INSERT INTO sessions (content_hash, player_id, game_id, date_start, date_end, "
                       "date_end_order, game_info, game_data, user_agent, received_at) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (content_hash) DO NOTHING "
                       "RETURNING content_hash",
                       {c.digest, c.playerId, gameId, s.date_start, s.date_end, c.dateEndOrder, c.gameInfo, s.game_data,
                        s.user_agent, now})
                     .empty();
            if (!inserted) continue;  // sent before: already counted in its results
            for (const TrophyRule::LevelResult& result : c.levels) {
                auto [stars, first] = best.try_emplace({c.playerId, result.level}, result.stars);
                if (!first) stars->second = std::max(stars->second, result.stars);
            }
        }
        // Each player's levels as stored, read in one statement: a level is written only when its
        // stars grow, which a replayed level mostly does not, and the trophies are counted from
        // what this write leaves.
        std::map<std::int64_t, std::map<std::int64_t, std::int64_t>> levels;
        const auto levelsOf = [&](std::int64_t playerId) -> std::map<std::int64_t, std::int64_t>& {
            auto [found, fresh] = levels.try_emplace(playerId);
            if (fresh)
                for (const SqlRow& row :
                     tx.run("SELECT level, stars FROM level_results WHERE player_id = ? AND game_id = ?",
                            {playerId, gameId}))
                    found->second.emplace(row.integer(0), row.integer(1));
            return found->second;
        };
        // The map from levelsOf is kept in step with the table. A level not stored yet is added
        // and written; one stored with 2 stars is written when the report brings 3, and skipped
        // when it brings 2 or 1, so stars never go down.
        for (const auto& [level, stars] : best) {
            auto [kept, fresh] = levelsOf(level.first).try_emplace(level.second, stars);
            if (!fresh && kept->second >= stars) continue;
            kept->second = stars;
            tx.run(
                "INSERT INTO level_results (player_id, game_id, level, stars) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (player_id, game_id, level) DO UPDATE SET stars = excluded.stars",
                {level.first, gameId, level.second, stars});
        }
        // The count comes from the map just updated, so it includes this report's gains without
        // another query. With no known player in the report it stays 0.
        if (reporter)
            for (const auto& [level, stars] : levelsOf(*reporter))
                if (stars >= TrophyRule::kTrophyStars) ++out.trophies;
        return out;
    });
    answer.processed = stored.processed;
    answer.trophies = stored.trophies;
    // Logged only after the transaction is over, so that writing the log does not lengthen it.
    // These refusals add to those from reading, and noprocessed must be set after both.
    for (const std::size_t position : stored.unknownPlayers) refuse(position, "unknown player");
    answer.noprocessed = refused;
    log_.write("report: " + std::to_string(answer.processed) + " sessions taken, " + std::to_string(refused) +
               " refused");
    return answer;
}

// The newest is judged by when the session ended, not by when it arrived, since a cache may
// deliver old sessions late; the time of arrival only breaks ties. A session whose end date could
// not be read sorts as the earliest, so it is chosen only when no later one has a save.
std::optional<Records::GameData> Sessions::newestSave(std::int64_t playerId, std::int64_t gameId) {
    const SqlRows rows = database_.read([&](SqlTransaction& tx) {
        return tx.run(
            "SELECT game_data, date_end FROM sessions WHERE player_id = ? AND game_id = ? "
            "AND game_data <> '' ORDER BY date_end_order DESC, received_at DESC LIMIT 1",
            {playerId, gameId});
    });
    if (rows.empty()) return std::nullopt;
    return Records::GameData(rows.front().text(0), rows.front().text(1));
}

std::int64_t Sessions::trophies(std::int64_t playerId, std::int64_t gameId) {
    return database_.read([&](SqlTransaction& tx) { return countTrophies(tx, playerId, gameId); });
}

}  // namespace service
