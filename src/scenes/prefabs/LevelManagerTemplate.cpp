#include "scenes/prefabs/LevelManagerTemplate.hpp"

#include <string>

#include "game/core/LevelManager.hpp"
#include "game/core/LevelProgress.hpp"
#include "game/core/LevelTables.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

void LevelManagerTemplate::Register(host::Host& host) {
    host.registerTemplate(std::string(kPath), [&host](host::Element& root) {
        root.setTag(std::string(kTag));
        auto& manager = root.add<LevelManager>();
        LevelProgress* progress = LevelProgress::Find(host);
        const auto table =
            progress ? progress->Played().table : LevelTables::Load(host, LevelTables::Asked(host)).table;
        // Without even the standard table (its faults are in the log) the catalogue stays empty.
        if (table) {
            manager.level = table->level;
            manager.variableGoal = table->variableGoal;
            manager.timePerLevel = table->timePerLevel;  // where the variable-goal levels start
        }
    });
}
