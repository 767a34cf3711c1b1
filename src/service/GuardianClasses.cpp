/*
 * Keeps teachers' classes and their members in the database and works out the table of figures for
 * one class. create, of, nameOf and add tie each statement to the teacher's id, while table takes
 * only a class id, so a caller settles with nameOf first whether the class is the teacher's. Each
 * method does its database work in a single transaction per attempt, and table computes its
 * figures after the transaction from rows it has copied out.
 */
#include "service/GuardianClasses.hpp"

#include <map>

#include "service/Secrets.hpp"
#include "service/TextFolding.hpp"

namespace service {

GuardianClasses::GuardianClasses(Database& database, const Clock& clock) : database_(database), clock_(clock) {
    Secrets::initialize();
}

std::optional<std::int64_t> GuardianClasses::create(std::int64_t teacherId, std::string_view name) {
    const std::string trimmed = TextFolding::trimmed(name);
    // The length is counted in bytes, so a name with accented letters in UTF-8 reaches the limit
    // with fewer than 100 letters.
    if (trimmed.empty() || trimmed.size() > kLongestName) return std::nullopt;
    for (;;) {
        const std::int64_t id = Secrets::randomId();
        // Three results: none when the teacher has a class with this folded name, false when the
        // insert met a conflict and made nothing, true when the class was made. Only false goes
        // round again, with a fresh id.
        const auto made = database_.write([&](SqlTransaction& tx) -> std::optional<bool> {
            if (!tx.run("SELECT 1 FROM classes WHERE teacher_id = ? AND name_key = ?",
                        {teacherId, TextFolding::folded(trimmed)})
                     .empty())
                return std::nullopt;
            return !tx.run(
                          "INSERT INTO classes (id, teacher_id, name, name_key, created_at) VALUES (?, ?, ?, ?, ?) "
                          "ON CONFLICT DO NOTHING RETURNING id",
                          {id, teacherId, trimmed, TextFolding::folded(trimmed), clock_.now()})
                        .empty();
        });
        if (!made) return std::nullopt;
        if (*made) return id;
        // An id drawn twice, or the same name made beside this: the check above tells which.
    }
}

std::vector<GuardianClasses::Listed> GuardianClasses::of(std::int64_t teacherId) {
    const SqlRows rows = database_.read([&](SqlTransaction& tx) {
        // The LEFT JOIN keeps classes without children, and COUNT of the member's column skips the
        // NULL such a class gets, so it is listed with 0.
        return tx.run(
            "SELECT c.id, c.name, COUNT(m.player_id) FROM classes c LEFT JOIN class_members m ON m.class_id = c.id "
            "WHERE c.teacher_id = ? GROUP BY c.id, c.name, c.name_key ORDER BY c.name_key",
            {teacherId});
    });
    std::vector<Listed> out;
    for (const SqlRow& row : rows) out.push_back({row.integer(0), row.text(1), row.integer(2)});
    return out;
}

std::optional<std::string> GuardianClasses::nameOf(std::int64_t teacherId, std::int64_t classId) {
    const auto name = database_.read([&](SqlTransaction& tx) {
        return tx.value("SELECT name FROM classes WHERE id = ? AND teacher_id = ?", {classId, teacherId});
    });
    if (!name) return std::nullopt;
    return std::get<std::string>(*name);
}

bool GuardianClasses::add(std::int64_t teacherId, std::int64_t classId, std::int64_t playerId) {
    return database_.write([&](SqlTransaction& tx) {
        // Both conditions are checked in the transaction that inserts. A child already in the
        // class also gives true, since the conflict is passed over in silence.
        const bool allowed =
            !tx.run("SELECT 1 FROM classes WHERE id = ? AND teacher_id = ?", {classId, teacherId}).empty() &&
            !tx.run("SELECT 1 FROM guardian_children WHERE guardian_id = ? AND player_id = ?", {teacherId, playerId})
                 .empty();
        if (allowed)
            tx.run("INSERT INTO class_members (class_id, player_id) VALUES (?, ?) ON CONFLICT DO NOTHING",
                   {classId, playerId});
        return allowed;
    });
}

std::vector<GuardianClasses::Line> GuardianClasses::table(std::int64_t classId) {
    struct Child {
        std::string name;
        std::vector<ProgressFigures::Session> sessions;
    };
    // The map is sorted by player id, so the name order of the query is kept apart in this vector.
    std::vector<std::int64_t> order;
    std::map<std::int64_t, Child> children;
    database_.read([&](SqlTransaction& tx) {
        order.clear();
        children.clear();
        for (const SqlRow& row : tx.run("SELECT p.id, p.username FROM class_members m JOIN players p ON p.id = "
                                        "m.player_id WHERE m.class_id = ? ORDER BY p.name_key",
                                        {classId})) {
            order.push_back(row.integer(0));
            children[row.integer(0)].name = row.text(1);
        }
        // Sessions come oldest first within each child, with the same tie-breaks as the child's
        // own page, so both hand ProgressFigures the same sequence.
        for (const SqlRow& row :
             tx.run("SELECT s.player_id, s.date_end_order, s.game_info FROM class_members m JOIN sessions s ON "
                    "s.player_id = m.player_id WHERE m.class_id = ? ORDER BY s.player_id, s.date_end_order, "
                    "s.received_at, s.content_hash",
                    {classId}))
            children[row.integer(0)].sessions.push_back({row.integer(1), row.text(2)});
    });
    // Taken once for the whole table, so all children are measured over the same week: Monday's
    // day number up to that plus 6, the Sunday.
    const std::int64_t monday = ProgressFigures::mondayOf(ProgressFigures::dayOf(clock_.now()));
    std::vector<Line> out;
    for (const std::int64_t id : order) {
        const Child& child = children[id];
        const ProgressFigures figures(child.sessions);
        out.push_back({id, child.name, figures.highestLevel(), figures.stars(), figures.right(), figures.wrong(),
                       figures.secondsBetween(monday, monday + 6)});
    }
    return out;
}

}  // namespace service
