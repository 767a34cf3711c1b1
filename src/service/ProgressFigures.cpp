/*
 * Turns stored session statistics into plays, one for each valid record, and adds up figures from
 * them. The constructor does all the parsing: it compares each record with the one before it, even
 * across sessions, and takes off the earlier totals where both belong to one run. The sessions
 * must therefore come in the order they were played. The other figures are then computed from the
 * plays on each call.
 */
#include "service/ProgressFigures.hpp"

#include <algorithm>
#include <map>

#include "companion/protocol/JsonRecords.hpp"

namespace service {

namespace {

using Orvex::Framework::Utils::JsonRecords;
using Orvex::Framework::Utils::JsonValue;

// One record of the game's statistics, as it stands.
struct Record {
    std::int64_t level = 0;
    std::int64_t totalSeconds = 0;
    std::int64_t rightInLevel = 0;
    std::int64_t rightInGame = 0;
    std::int64_t wrongInLevel = 0;
    std::int64_t wrongInGame = 0;
    std::int64_t stars = 0;
    bool leftForMenu = false;
};

// None for a member that is missing, no number, not whole as an int64 or negative; zero is a valid
// count.
std::optional<std::int64_t> countOf(const JsonValue& object, std::string_view name) {
    const JsonValue* member = object.member(name);
    if (!member || member->kind != JsonValue::Kind::Number) return std::nullopt;
    const auto value = member->whole<std::int64_t>();
    if (!value || *value < 0) return std::nullopt;
    return value;
}

// A record counts whole or not at all: one missing or malformed member drops it. Level 0 is
// refused as well, while the other counts may be zero.
std::optional<Record> recordOf(const JsonValue& item) {
    if (item.kind != JsonValue::Kind::Object) return std::nullopt;
    const JsonValue* left = item.member("BackToMenu");
    const auto level = countOf(item, "NivelMaximoSesion");
    const auto seconds = countOf(item, "TiempoJuegoEfectivo");
    const auto rightInLevel = countOf(item, "OrdenesCorrectasNivel");
    const auto rightInGame = countOf(item, "OrdenesCorrectasSesion");
    const auto wrongInLevel = countOf(item, "OrdenesIncorrectasNivel");
    const auto wrongInGame = countOf(item, "OrdenesIncorrectasSesion");
    const auto stars = countOf(item, "EstrellasNivel");
    if (!left || left->kind != JsonValue::Kind::Bool || !level || *level == 0 || !seconds || !rightInLevel ||
        !rightInGame || !wrongInLevel || !wrongInGame || !stars)
        return std::nullopt;
    return Record{*level, *seconds, *rightInLevel, *rightInGame, *wrongInLevel, *wrongInGame, *stars, left->boolean};
}

// The records of a session's game_info, in their order; texts of another shape hold none.
std::vector<Record> recordsOf(const std::string& stored) {
    std::vector<Record> out;
    JsonValue texts;
    try {
        texts = JsonRecords::parse(stored);
    } catch (const JsonRecords::Error&) {
        return out;
    }
    // JSON within JSON: each item is a text that is parsed again to reach its records. One that
    // does not parse is skipped alone, and the others still count.
    for (const JsonValue& text : texts.items) {
        if (text.kind != JsonValue::Kind::String) continue;
        JsonValue parsed;
        try {
            parsed = JsonRecords::parse(text.text);
        } catch (const JsonRecords::Error&) {
            continue;
        }
        for (const JsonValue& item : parsed.items)
            if (const auto record = recordOf(item)) out.push_back(*record);
    }
    return out;
}

// The record follows `before` in one run of the game: its counters only grew, and its level is
// the one it left for the menu or a later one.
bool continues(const Record& before, const Record& record) {
    // After level 3 was left for the menu only level 3 continues the run; after it was finished,
    // level 4 or higher does. Equal counters are allowed, a smaller one means a new run.
    const bool nextLevel = before.leftForMenu ? record.level == before.level : record.level > before.level;
    return nextLevel && record.totalSeconds >= before.totalSeconds && record.rightInGame >= before.rightInGame &&
           record.wrongInGame >= before.wrongInGame;
}

}  // namespace

ProgressFigures::ProgressFigures(const std::vector<Session>& sessions) {
    std::optional<Record> before;
    for (std::size_t s = 0; s < sessions.size(); ++s) {
        const std::int64_t day = dayOf(sessions[s].dateOrder);
        for (const Record& record : recordsOf(sessions[s].gameInfo)) {
            Play play{record.level, record.rightInGame, record.wrongInGame, record.totalSeconds, std::nullopt, day, s};
            // The counters are totals of the run, so a play keeps only its own share: 10 right
            // answers and then 14 in one run give plays of 10 and 4. Where the second record says
            // 3 instead, a new run began and all 3 are its own. No share goes below zero, because
            // continuing requires counters that did not shrink.
            if (before && continues(*before, record)) {
                play.right -= before->rightInGame;
                play.wrong -= before->wrongInGame;
                play.seconds -= before->totalSeconds;
            }
            // A level left for the menu keeps no stars, which stars() passes over.
            if (!record.leftForMenu) play.stars = record.stars;
            plays_.push_back(play);
            // The record as it was read, not the reduced play: the next subtraction needs the full
            // totals.
            before = record;
        }
    }
}

// Counts levels that were left for the menu too; 0 means no plays, since a record's level is at
// least 1.
std::int64_t ProgressFigures::highestLevel() const {
    std::int64_t highest = 0;
    for (const Play& play : plays_) highest = std::max(highest, play.level);
    return highest;
}

// Only the best result of each level counts, so replaying adds nothing twice: 2 and then 3 stars
// on level 1 and 1 star on level 2 make 4.
std::int64_t ProgressFigures::stars() const {
    std::map<std::int64_t, std::int64_t> best;
    for (const Play& play : plays_)
        if (play.stars) best[play.level] = std::max(best[play.level], *play.stars);
    std::int64_t total = 0;
    for (const auto& [level, stars] : best) total += stars;
    return total;
}

std::int64_t ProgressFigures::right() const {
    std::int64_t total = 0;
    for (const Play& play : plays_) total += play.right;
    return total;
}

std::int64_t ProgressFigures::wrong() const {
    std::int64_t total = 0;
    for (const Play& play : plays_) total += play.wrong;
    return total;
}

// Both days are included, and a play belongs to the day of its session's dateOrder; the same day
// twice gives that day alone.
std::int64_t ProgressFigures::secondsBetween(std::int64_t firstDay, std::int64_t lastDay) const {
    std::int64_t total = 0;
    for (const Play& play : plays_)
        if (play.day >= firstDay && play.day <= lastDay) total += play.seconds;
    return total;
}

// Rounds down for negative seconds as well, where plain division would put -1 on day 0: -1 and
// -86400 give day -1, -86401 gives day -2.
std::int64_t ProgressFigures::dayOf(std::int64_t seconds) {
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

// The second remainder brings negative days into 0 to 6: day 0 gives -3, day 4 is a Monday and
// gives itself, day -4 gives -10.
std::int64_t ProgressFigures::mondayOf(std::int64_t day) {
    // 1970-01-01 was a Thursday: days since the Monday before it, 3 days earlier.
    const std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
    return day - sinceMonday;
}

}  // namespace service
