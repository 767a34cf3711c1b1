#pragma once
// The companion keeps class-wide state for the whole run (the single instances, the player and
// the session, the caches, the loaded sheets, the service's address). Fixtures start from it
// as a fresh program would, so a test binary passes whole in one process as well.

#include <gtest/gtest.h>

#include <optional>

#include "companion/localization/OrvexLanguage.hpp"
#include "companion/managers/AndroidJava.hpp"
#include "companion/managers/DesktopGames.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/managers/ZemCache.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/utils/OrvexMonoSingleton.hpp"

namespace testsupport {

inline void resetCompanionState() {
    using namespace Orvex::Framework;
    Utils::OrvexSingletons::ResetAll();
    Localization::OrvexLanguage::Reset();
    Managers::ZemApp::currentGameSesion.reset();
    Managers::ZemApp::gameInfoStrings.reset();
    Managers::ZemApp::internetAvailable = false;
    Managers::ZemApp::SetPlayerData(std::nullopt);
    Managers::ZemApp::_isInitialized = false;
    Managers::ZemCache::_cacheDiactionary.reset();
    Managers::ZemSaveCache::_sessionsCache.reset();
    Managers::ZemSaveCache::_gameSaveData.reset();
    Managers::ZemAppConfig::ResetCurrent();
    Managers::ZemAppPluginBridge::SetSharedFolder(std::nullopt);
    Managers::AndroidJava::SetCurrent(nullptr);
    Managers::DesktopGames::ownPackageName.clear();
    UI::PasswordResetPanel::userID.clear();
}

// The first base of every companion fixture: the state starts over before the fixture's members
// are made, and once more after they are gone.
class CompanionTest : public ::testing::Test {
protected:
    CompanionTest() { resetCompanionState(); }
    ~CompanionTest() override { resetCompanionState(); }
};

}  // namespace testsupport
