#pragma once
// How far a player has come with each level table: the highest level reached and the best stars
// of every level completed. Kept in a file of its own per player, beside the companion's progress
// text, whose form others rely on.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Files;
}

class LevelRecord {
public:
    static constexpr int kMostStars = 3;

    struct Table {
        int reached = 1;         // the level to go on from
        std::vector<int> stars;  // stars[i]: the best stars of level i + 1, 0 to 3
        bool operator==(const Table&) const = default;
    };
    // By the table's name (LevelTables::Loaded::name).
    std::map<std::string, Table, std::less<>> tables;

    static std::string FileName(std::string_view playerId);
    // Throws std::invalid_argument for a text that is not a record of this form.
    static LevelRecord Parse(std::string_view text);
    std::string ToJson() const;

    // The player's record; a missing file is an empty one, an unreadable one is set aside.
    static LevelRecord Load(host::Files& files, std::string_view playerId);
    bool Save(host::Files& files, std::string_view playerId) const;

    Table Of(std::string_view table) const;
    // `level` completed with `stars`: the next level is reached, the best stars are kept.
    void LevelDone(std::string_view table, int level, int stars);
    // The game ended at `level`, its time too short to play: the last level before it is the one
    // to go on from.
    void GameOverAt(std::string_view table, int level);
};
