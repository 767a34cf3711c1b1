#pragma once
// The figures of a child's page, from all the sessions stored of the child: a summary, charts
// of the levels reached day by day, of orders right and wrong per level and per family of
// fractions and of the time played per day, and the list of sessions.
//
// The game's records tell which levels were played, not which fractions were asked: the page
// cannot say which fractions a child most often got wrong, and says so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Database.hpp"
#include "service/GuardianPages.hpp"
#include "service/LevelFamilies.hpp"
#include "service/ProgressFigures.hpp"

namespace service {

class GuardianChildPage {
public:
    GuardianChildPage(Database& database, const GuardianPages& pages, const LevelFamilies& families);

    // The page's data in the language, none for a player the service does not have.
    std::optional<GuardianPages::Data> data(std::int64_t playerId, std::string_view language);

    // One line a record of the game's, oldest first: its session's dates, its level, the orders
    // and seconds it adds, its stars when the level was finished. None for a player the service
    // does not have.
    std::optional<std::string> csv(std::int64_t playerId);

    // Seconds as hours and minutes ("1:05"), which reads alike in every language.
    static std::string clockTime(std::int64_t seconds);
    // Days since 1970 as the date ("2027-01-31").
    static std::string dateOf(std::int64_t day);

private:
    struct Dates {
        std::string start;
        std::string end;
    };
    struct Child {
        std::string name;
        std::vector<Dates> dates;  // of each session
        std::vector<ProgressFigures::Session> sessions;
    };

    std::optional<Child> load(std::int64_t playerId);

    Database& database_;
    const GuardianPages& pages_;
    const LevelFamilies& families_;
};

}  // namespace service
