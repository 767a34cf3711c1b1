/*
 * Turns a player's progress into JSON and back, and moves it on when a level is completed or a
 * game ends. Load passes the file's text to Parse, which accepts the whole record or throws at the
 * first bad value. LevelDone and GameOverAt change only the copy in memory, so a caller must
 * follow them with Save to keep the change.
 */
#include "game/core/LevelRecord.hpp"

#include <algorithm>
#include <boost/json.hpp>
#include <cstddef>
#include <stdexcept>

#include "host/Files.hpp"

namespace json = boost::json;

namespace {

// Far beyond any game: a variable-goal cycle of a few goals ends well before.
constexpr int kHighestLevel = 10000;

// A null `v`, which is what if_contains gives for an absent member, fails like a wrong type. The
// range is checked in 64 bits, so the cast to int below cannot lose anything.
int wholeIn(const json::value* v, int lowest, int highest, std::string_view what) {
    if (!v || !v->is_int64() || v->as_int64() < lowest || v->as_int64() > highest)
        throw std::invalid_argument(std::string(what) + " is not a whole number from " + std::to_string(lowest) +
                                    " to " + std::to_string(highest));
    return static_cast<int>(v->as_int64());
}

}  // namespace

std::string LevelRecord::FileName(std::string_view playerId) {
    return "levelRecord_" + std::string(playerId) + ".json";
}

// Entries gather in a local record, so a throw part way leaves the caller with nothing half read.
LevelRecord LevelRecord::Parse(std::string_view text) {
    boost::system::error_code error;
    const json::value root = json::parse(text, error);
    if (error) throw std::invalid_argument("not JSON: " + error.message());
    const json::value* tables = root.is_object() ? root.as_object().if_contains("tables") : nullptr;
    if (!tables || !tables->is_object()) throw std::invalid_argument("no object \"tables\"");
    LevelRecord record;
    for (const auto& [name, entry] : tables->as_object()) {
        if (!entry.is_object()) throw std::invalid_argument("the record of " + std::string(name) + " is no object");
        Table table;
        table.reached = wholeIn(entry.as_object().if_contains("reached"), 1, kHighestLevel, "reached");
        const json::value* stars = entry.as_object().if_contains("stars");
        if (!stars || !stars->is_array() || stars->as_array().size() > static_cast<std::size_t>(kHighestLevel))
            throw std::invalid_argument("the stars of " + std::string(name) + " are no list of levels");
        for (const json::value& s : stars->as_array()) table.stars.push_back(wholeIn(&s, 0, kMostStars, "stars"));
        record.tables.emplace(std::string(name), std::move(table));
    }
    return record;
}

std::string LevelRecord::ToJson() const {
    json::object out;
    for (const auto& [name, table] : tables)
        out[name] = json::object{{"reached", table.reached}, {"stars", json::value_from(table.stars)}};
    return json::serialize(json::object{{"tables", std::move(out)}});
}

LevelRecord LevelRecord::Load(host::Files& files, std::string_view playerId) {
    LevelRecord record;
    // The assignment happens only after Parse returns; if it throws, `record` is still the empty
    // one.
    files.load(FileName(playerId), [&record](const std::string& text) { record = Parse(text); });
    return record;
}

bool LevelRecord::Save(host::Files& files, std::string_view playerId) const {
    return files.store(FileName(playerId), ToJson());
}

LevelRecord::Table LevelRecord::Of(std::string_view table) const {
    const auto found = tables.find(table);
    return found == tables.end() ? Table{} : found->second;
}

// The highest level itself is ignored, because `level + 1` would then be a value Parse refuses. On
// an empty table, level 3 with 2 stars gives reached 4 and stars {0, 0, 2}. Replaying level 1
// later lowers neither `reached` nor a better star count.
void LevelRecord::LevelDone(std::string_view table, int level, int stars) {
    if (level < 1 || level >= kHighestLevel) return;
    Table& t = tables[std::string(table)];
    t.reached = std::max(t.reached, level + 1);
    if (t.stars.size() < static_cast<std::size_t>(level)) t.stars.resize(static_cast<std::size_t>(level), 0);
    int& best = t.stars[static_cast<std::size_t>(level - 1)];
    best = std::max(best, std::clamp(stars, 0, kMostStars));
}

// Only ever lowers `reached`: with 7 reached, an end at level 7 gives 6, while an end at level 9
// leaves 7. An end at level 1 changes nothing, so `reached` stays at least 1, and a table without
// an entry does not get one.
void LevelRecord::GameOverAt(std::string_view table, int level) {
    const auto found = tables.find(table);
    if (found != tables.end() && level > 1) found->second.reached = std::min(found->second.reached, level - 1);
}
