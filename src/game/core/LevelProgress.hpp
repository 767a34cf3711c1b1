#pragma once
// The level table the game plays and the record of how far the player has come with it, on the
// surviving "GameManager" element: the menu offers to go on from the level reached and maps the
// stars, the options choose the table, and a refused table waits here until the player has seen
// why it is not played.

#include <optional>
#include <string>
#include <string_view>

#include "game/core/LevelRecord.hpp"
#include "game/core/LevelTables.hpp"
#include "host/Component.hpp"

namespace host {
class Host;
}

class LevelProgress : public host::Component {
public:
    // The one on the "GameManager" element, or null.
    static LevelProgress* Find(const host::Host& host);

    // The table played, read when first asked for, or else in the second frame: the first
    // frame, the splash, does not wait for its checks. Reading it gives the game manager on
    // the element its star bonus.
    const LevelTables::Loaded& Played();
    // Plays the shipped table `name` and keeps the choice; another table than the one played
    // starts a new game at level 1.
    void Choose(std::string_view name);

    // The faults of the table asked for, until the player has been shown them.
    bool RefusalPending() { return !refusalSeen_ && !Played().faults.empty(); }
    void RefusalSeen() { refusalSeen_ = true; }

    // The current player's record with the table played.
    LevelRecord::Table Record();
    void LevelDone(int level, int stars);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    host::Task ReadAfterTheFirstFrame();
    void load(std::string_view name);
    LevelRecord& record();

    std::optional<LevelTables::Loaded> played_;
    bool refusalSeen_ = false;
    std::optional<std::string> recordOf_;  // the player whose record is read
    LevelRecord record_;
};
