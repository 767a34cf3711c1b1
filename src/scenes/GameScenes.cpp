/*
 * Makes templates and scene builders known to the host, then loads the intro.
 */
#include "scenes/GameScenes.hpp"

#include "companion/ui/ZemAppTemplate.hpp"
#include "host/Host.hpp"
#include "scenes/GamePrefabs.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/level/LevelScene.hpp"
#include "scenes/menu/MenuScene.hpp"
#include "scenes/tutorial/TutorialScene.hpp"

void GameScenes::Register(host::Host& host) {
    Orvex::Framework::UI::ZemAppTemplate::Register(host);
    GamePrefabs::Register(host);
    IntroScene::Register(host);
    LevelScene::Register(host);
    MenuScene::Register(host);
    TutorialScene::Register(host);
}

void GameScenes::Start(host::Host& host) {
    // Must come before the load, which finds the intro by the index registered here.
    Register(host);
    host.loadScene(kIntroScene);
}
