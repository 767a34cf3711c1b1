/*
 * Collects one player's rows into described structs and writes them as JSON, or deletes the
 * player. The export looks for the account first and stops when there is none, then adds the
 * sessions and level results inside the same read transaction. The deletion does its statements in
 * one write transaction, so they take effect together or not at all.
 */
#include "service/PlayerRecords.hpp"

#include <boost/describe.hpp>

#include <chrono>
#include <cstdio>
#include <vector>

#include "companion/protocol/JsonRecords.hpp"
#include "companion/protocol/ZemAppProtocol.hpp"

namespace service {

namespace {

using Orvex::Framework::Utils::JsonRecords;
using Session = Orvex::Framework::Managers::ZemAppProtocol::GameSessionData;

// The export fills these by position, so the order of the fields is part of its meaning: two
// neighbours of one type could be swapped without a compile error. A new field must also be named
// in the describe list below, which does not follow the struct by itself.
struct ExportedAccount {
    std::string id;
    std::string username;
    std::int64_t age = 0;
    std::string security_question;
    std::string privacy_notice_accepted;  // UTC
    std::int64_t recovery_method = 0;
    std::string password_and_answer = "kept only as argon2id hashes";
};
BOOST_DESCRIBE_STRUCT(ExportedAccount, (),
                      (id, username, age, security_question, privacy_notice_accepted, recovery_method,
                       password_and_answer))

struct ExportedLevel {
    std::int64_t game_id = 0;
    std::int64_t level = 0;
    std::int64_t stars = 0;
};
BOOST_DESCRIBE_STRUCT(ExportedLevel, (), (game_id, level, stars))

struct PlayerExport {
    ExportedAccount account;
    std::vector<Session> game_sessions;
    std::vector<ExportedLevel> levels_finished;
};
BOOST_DESCRIBE_STRUCT(PlayerExport, (), (account, game_sessions, levels_finished))

std::string utcText(std::int64_t secondsSince1970) {
    using namespace std::chrono;
    // Rounding down to the day, not towards zero, keeps the time of day positive before 1970 too:
    // -1 becomes day -1 and 23:59:59, so 1969-12-31T23:59:59Z, and 90061 becomes
    // 1970-01-02T01:01:01Z.
    const sys_seconds at{seconds{secondsSince1970}};
    const auto day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{at - day};
    char text[96];  // room for every number at its widest, which the optimiser checks against
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long long>(time.hours().count()), static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}

}  // namespace

PlayerRecords::PlayerRecords(Database& database) : database_(database) {}

std::optional<std::string> PlayerRecords::exportJson(std::int64_t playerId) {
    // The result is built inside the callback, so a transaction that is run again after a conflict
    // starts from an empty one.
    return database_.read([&](SqlTransaction& tx) -> std::optional<std::string> {
        const SqlRows account =
            tx.run("SELECT username, age, question_id, privacy_accepted_at, recovery_method FROM players WHERE id = ?",
                   {playerId});
        if (account.empty()) return std::nullopt;
        const SqlRow& a = account.front();
        PlayerExport out;
        out.account = {std::to_string(playerId), a.text(0),   a.integer(1), a.text(2),
                       utcText(a.integer(3)),    a.integer(4)};
        // The numbers given to the row below are places in this SELECT, so the two change
        // together. Sessions of one game come by their end, and by arrival where the ends are
        // equal.
        for (const SqlRow& row :
             tx.run("SELECT game_id, game_info, game_data, date_start, date_end, user_agent FROM sessions "
                    "WHERE player_id = ? ORDER BY game_id, date_end_order, received_at",
                    {playerId})) {
            Session session;
            session.player_id = std::to_string(playerId);
            session.game_id = static_cast<int>(row.integer(0));
            // Stored as the JSON text of an array of strings; parsed here so that the export holds
            // the array itself, not one long quoted text.
            session.game_info = JsonRecords::FromValue<std::vector<std::string>>(JsonRecords::parse(row.text(1)));
            session.game_data = row.text(2);
            session.date_start = row.text(3);
            session.date_end = row.text(4);
            session.user_agent = row.text(5);
            out.game_sessions.push_back(std::move(session));
        }
        for (const SqlRow& row : tx.run("SELECT game_id, level, stars FROM level_results WHERE player_id = ? "
                                        "ORDER BY game_id, level",
                                        {playerId}))
            out.levels_finished.push_back({row.integer(0), row.integer(1), row.integer(2)});
        return JsonRecords::ToJson(out);
    });
}

bool PlayerRecords::erase(std::int64_t playerId) {
    return database_.write([&](SqlTransaction& tx) {
        // The sessions, results and tickets go with the account (ON DELETE CASCADE).
        const bool existed = !tx.run("DELETE FROM players WHERE id = ? RETURNING id", {playerId}).empty();
        // These rows name the account by its number as text under a scope, so they are deleted by
        // that text, not through the player's row.
        tx.run("DELETE FROM failed_attempts WHERE scope = 'account' AND subject = ?", {std::to_string(playerId)});
        tx.run("DELETE FROM lockouts WHERE scope = 'account' AND subject = ?", {std::to_string(playerId)});
        return existed;
    });
}

}  // namespace service
