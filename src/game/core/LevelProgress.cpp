#include "game/core/LevelProgress.hpp"

#include "companion/managers/ZemApp.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/TimeController.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Settings.hpp"

using Orvex::Framework::Managers::ZemApp;

namespace {

// Read without making the default player, which the companion's start-up decides on.
std::string currentPlayer() { return ZemApp::_playerData ? ZemApp::_playerData->id : "0"; }

}  // namespace

LevelProgress* LevelProgress::Find(const host::Host& host) {
    host::Element* holder = host.findByName("GameManager");
    return holder ? holder->get<LevelProgress>() : nullptr;
}

void LevelProgress::onEnable() {
    join(TimeController::impossibleLevel, [this] {
        if (const auto* manager = element().get<GameManager>()) {
            record().GameOverAt(Played().name, manager->level);
            record().Save(host().files(), *recordOf_);
        }
    });
}

void LevelProgress::onDisable() { leaveAll(); }

void LevelProgress::onCreate() { startTask(ReadAfterTheFirstFrame()); }

host::Task LevelProgress::ReadAfterTheFirstFrame() {
    // Started as the scene is built, it first waits for the first frame, then for the next.
    co_await host::nextFrame();
    co_await host::nextFrame();
    Played();
}

const LevelTables::Loaded& LevelProgress::Played() {
    if (!played_) load(LevelTables::Asked(host()));
    return *played_;
}

void LevelProgress::load(std::string_view name) {
    played_ = LevelTables::Load(host(), name);
    // Without even the standard table (its faults are in the log) there is no star bonus.
    if (auto* manager = element().get<GameManager>(); manager && played_->table)
        manager->starRating = played_->table->starRating;
}

void LevelProgress::Choose(std::string_view name) {
    host().settings().setString(LevelTables::kSetting, name);
    LevelTables::forThisRun.clear();
    const std::string before = Played().name;
    load(name);
    if (played_->name == before) return;
    if (auto* manager = element().get<GameManager>()) manager->NewGame(1);
}

LevelRecord& LevelProgress::record() {
    const std::string player = currentPlayer();
    if (recordOf_ != player) {
        record_ = LevelRecord::Load(host().files(), player);
        recordOf_ = player;
    }
    return record_;
}

LevelRecord::Table LevelProgress::Record() { return record().Of(Played().name); }

void LevelProgress::LevelDone(int level, int stars) {
    record().LevelDone(Played().name, level, stars);
    record().Save(host().files(), *recordOf_);
}
