#pragma once
// Our trophies: one for every level a player has finished with three stars, counted over every
// session the service holds of that player and game, each level once however often it was won.
//
// The game tells its levels in the sessions' game_info texts: each a JSON array whose objects
// may hold "NivelMaximoSesion" (the level), "EstrellasNivel" (its stars) and "BackToMenu"
// (true when the player left the level for the menu before finishing it). A text of another
// shape tells of no level, so a game that writes none has no trophies.

#include <cstdint>
#include <string>
#include <vector>

namespace service {

class TrophyRule {
public:
    struct LevelResult {
        std::int64_t level = 0;
        std::int64_t stars = 0;
    };

    static constexpr std::int64_t kTrophyStars = 3;

    // Every level finished in these texts, in their order.
    static std::vector<LevelResult> levelsFinished(const std::vector<std::string>& gameInfo);
};

}  // namespace service
