#pragma once
// A teacher's classes: a name, the children in it (each one linked to the teacher first), and
// the table of their figures. A class is only ever found through its teacher, so no other
// grown-up learns even that it exists.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service/Clock.hpp"
#include "service/Database.hpp"
#include "service/ProgressFigures.hpp"

namespace service {

class GuardianClasses {
public:
    struct Listed {
        std::int64_t id = 0;
        std::string name;
        std::int64_t children = 0;
    };

    // One child's line of the class table.
    struct Line {
        std::int64_t playerId = 0;
        std::string name;
        std::int64_t highestLevel = 0;
        std::int64_t stars = 0;
        std::int64_t right = 0;
        std::int64_t wrong = 0;
        std::int64_t secondsThisWeek = 0;
    };

    GuardianClasses(Database& database, const Clock& clock);

    // None for a name blank, too long or one of the teacher's classes has already.
    std::optional<std::int64_t> create(std::int64_t teacherId, std::string_view name);
    std::vector<Listed> of(std::int64_t teacherId);
    // The class's name, none for a class that is not the teacher's.
    std::optional<std::string> nameOf(std::int64_t teacherId, std::int64_t classId);
    // False unless the class is the teacher's and the child is linked to the teacher.
    bool add(std::int64_t teacherId, std::int64_t classId, std::int64_t playerId);
    // The children in name order; "this week" from Monday of the service's day (UTC), by the
    // days the sessions carry.
    std::vector<Line> table(std::int64_t classId);

    static constexpr std::size_t kLongestName = 100;

private:
    Database& database_;
    const Clock& clock_;
};

}  // namespace service
