#pragma once
// The game keeps class-wide state for the whole run (the level, the order being served, the
// language, the single components others find, the bridges' marks), on top of the companion's.
// Fixtures start from it as a fresh program would, so the test binary passes whole in one
// process as well.

#include <gtest/gtest.h>

#include "companion/support/CompanionState.hpp"
#include "game/audio/AudioController.hpp"
#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "game/bridges/DataComm.hpp"
#include "game/bridges/HostPage.hpp"
#include "game/bridges/UserDataManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/LevelTables.hpp"
#include "game/core/ServedOrder.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/TutorialController.hpp"
#include "game/languages/AvailableLanguage.hpp"
#include "game/languages/ReadLanguage.hpp"

namespace testsupport {

inline void resetGameState() {
    resetCompanionState();
    GameManager::quantities.clear();
    GameManager::order.clear();
    GameManager::values = {};
    GameManager::unknown = 0;
    GameManager::index = 0;
    ServedOrder::Forget();
    GameManager::Language = {};
    GameManager::Id.clear();
    GameManager::User.clear();
    LevelManager::instance = nullptr;
    LevelManager::currentLevel = 0;
    LevelManager::selectedFractionsList.clear();
    LevelManager::_timeOrder = 0;
    LevelManager::goalValue = 0.0f;
    LevelManager::n_machines = 0;
    LevelTables::forThisRun.clear();
    ReadLanguage::currentLanguage = ReadLanguage::Languages::NonSelectable;
    ReadLanguage::language = ReadLanguage::Languages::English;
    AvailableLanguage::_dataAv = {};
    TutorialController::instance = nullptr;
    GamePlayTutorial::instance = nullptr;
    AudioController::instance = nullptr;
    FxManager::instance = nullptr;
    SoundtrackManager::onPause = false;
    FxManager::muted = false;
    DataComm::instance = nullptr;
    DataComm::initialized = false;
    ZemAppExamples::UserDataManager::initialized = false;
    HostPage::Connect(nullptr);
}

// The first base of every game fixture: the state starts over before the fixture's members are
// made, and once more after they are gone.
class GameTest : public ::testing::Test {
protected:
    GameTest() { resetGameState(); }
    ~GameTest() override { resetGameState(); }
};

}  // namespace testsupport
