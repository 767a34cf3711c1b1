#include "scenes/prefabs/LevelManagerTemplate.hpp"

#include <string>

#include "game/core/LevelManager.hpp"
#include "game/core/LevelTable.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

void LevelManagerTemplate::Register(host::Host& host) {
    host.registerTemplate(std::string(kPath), [&host](host::Element& root) {
        root.setTag(std::string(kTag));
        auto& manager = root.add<LevelManager>();
        // A refused table (already logged with its faults) leaves the catalogue empty.
        if (auto table = LevelTable::Load(host)) {
            manager.level = std::move(table->level);
            manager.variableGoal = std::move(table->variableGoal);
            manager.timePerLevel = table->timePerLevel;  // where the variable-goal levels start
        }
    });
}
