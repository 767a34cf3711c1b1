#pragma once
// The intro and menu scenes on a headless host with the test language files, an English device
// and stand-ins for the other scenes, so a test sees which scene a button loads. The companion
// itself is not made: a test marks it initialized when its start-up would have ended.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemSaveCache.hpp"
#include "game/bridges/DataComm.hpp"
#include "game/bridges/UserDataManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/support/GameState.hpp"
#include "game/support/LanguageFixtures.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace gametest {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemSaveCache;

inline constexpr const char* kLevelStub = "LevelStub";
inline constexpr const char* kTutorialStub = "TutorialStub";

class StartUpFixture : public testsupport::GameTest {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { reset(); }

    // A new run of the program; the class-wide state of the last one is gone.
    void fresh(std::string_view availability = {}) {
        headless.reset();
        reset();
        headless = std::make_unique<host::headless::HeadlessHost>(host::HostOptions{.echoLog = false});
        host().platform().setLocaleName("en_US.UTF-8");
        if (availability.empty())
            useLanguageFixtures(host());
        else
            useLanguageFixtures(host(), availability);
        IntroScene::Register(host());
        MenuScene::Register(host());
        host().registerScene(GameScenes::kLevelScene, "Level", [](host::Host& h) { h.createElement(kLevelStub); });
        host().registerScene(GameScenes::kTutorialScene, "Tutorial",
                             [](host::Host& h) { h.createElement(kTutorialStub); });
    }

    static void reset() {
        resetLanguageState();
        ZemApp::_isInitialized = false;
        ZemSaveCache::_gameSaveData.reset();
        ZemAppExamples::UserDataManager::initialized = false;
        DataComm::initialized = false;
        DataComm::instance = nullptr;
    }

    // The intro scene up to the end of the companion's start-up, with the intro playing.
    void introPlaying() {
        host().loadScene(GameScenes::kIntroScene);
        headless->frame();
        ZemApp::_isInitialized = true;
        ASSERT_TRUE(headless->advanceUntil([&] { return headless->isVisible(IntroScene::kStartButton); }, 1.0f));
    }

    bool sceneBecomes(int index, float seconds = 1.0f) {
        return headless->advanceUntil([&] { return host().activeSceneIndex() == index; }, seconds);
    }

    GameManager& gameManager() { return *host().findByName("GameManager")->get<GameManager>(); }

    host::Host& host() { return headless->host(); }

    std::unique_ptr<host::headless::HeadlessHost> headless;
};

}  // namespace gametest
