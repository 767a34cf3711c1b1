#pragma once
// What a child's stored sessions tell of their play, for the grown-ups' pages.
//
// The game sends one record of statistics each time a level ends and each time the player
// leaves a level for the menu (game_info). Its level counters carry on when the player comes
// back to the level, and its counters since the game started (orders right and wrong, seconds
// played) only grow while the game runs. So the play a record adds is what those counters
// grew since the record before it, or the whole of them when the game started again between
// the two (a counter went down, or the level is not the one that could follow).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

class ProgressFigures {
public:
    // One stored session: its end's date as the sessions order them (seconds of the device's
    // local time), and its game_info as stored (a JSON array of the game's texts).
    struct Session {
        std::int64_t dateOrder = 0;
        std::string gameInfo;
    };

    // The play one record adds.
    struct Play {
        std::int64_t level = 0;
        std::int64_t right = 0;
        std::int64_t wrong = 0;
        std::int64_t seconds = 0;
        std::optional<std::int64_t> stars;  // the level finished with them; none when left for the menu
        std::int64_t day = 0;               // days since 1970 of its session's end, on the device's clock
        std::size_t session = 0;            // its session's place among those given
    };

    // The sessions oldest first.
    explicit ProgressFigures(const std::vector<Session>& sessions);

    const std::vector<Play>& plays() const { return plays_; }
    std::int64_t highestLevel() const;
    // The best stars of every level finished, added up.
    std::int64_t stars() const;
    std::int64_t right() const;
    std::int64_t wrong() const;
    // Seconds played on the days from `firstDay` to `lastDay`, both included.
    std::int64_t secondsBetween(std::int64_t firstDay, std::int64_t lastDay) const;

    // Days since 1970 of a time in seconds.
    static std::int64_t dayOf(std::int64_t seconds);
    // The Monday of the week of a day.
    static std::int64_t mondayOf(std::int64_t day);

private:
    std::vector<Play> plays_;
};

}  // namespace service
