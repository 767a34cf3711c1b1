#pragma once
// The level tables a game is played with: the shipped ones by name (assets/levels*.json) and a
// teacher's own file. The choice is kept in the settings; the program's arguments may name
// another for one run. A table that cannot be read or that the validator refuses is played as
// the standard table, and what was wrong with it is kept for the player to see.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelTable.hpp"

namespace host {
class Host;
}

class LevelTables {
public:
    struct Shipped {
        std::string_view name;      // as the settings, the arguments and the record name it
        std::string_view resource;  // the asset's path
    };
    // The standard table first; the options offer them in this order.
    static constexpr std::array<Shipped, 4> kShipped{{{"standard", "levels"},
                                                      {"eighths", "levels-eighths"},
                                                      {"sixths", "levels-sixths"},
                                                      {"mixed", "levels-mixed"}}};
    static constexpr std::string_view kStandard = kShipped[0].name;
    static constexpr std::string_view kSetting = "levels";

    struct Loaded {
        std::optional<LevelTable> table;  // none only when the standard table itself is refused
        std::string name;                 // the played table's name in the progress record
        std::string asked;                // the shipped name or the file asked for
        std::vector<std::string> faults;  // why `asked` is not played; empty when it is
    };

    // Set from the program's arguments (--levels): a shipped name or a file, for this run only.
    inline static std::string forThisRun;

    // What to play: the arguments' choice, else the kept one, else the standard table.
    static std::string Asked(host::Host& host);
    // The table `asked` names; a fault gives the standard table and goes to the log.
    static Loaded Load(host::Host& host, std::string_view asked);
    // The shipped table of that name, or none.
    static const Shipped* Find(std::string_view name);
};
