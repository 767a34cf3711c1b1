#include "scenes/GameScenes.hpp"

#include "companion/ui/ZemAppTemplate.hpp"
#include "host/Host.hpp"
#include "scenes/GamePrefabs.hpp"

void GameScenes::Register(host::Host& host) {
    Orvex::Framework::UI::ZemAppTemplate::Register(host);
    GamePrefabs::Register(host);
}

void GameScenes::Start(host::Host& host) {
    Register(host);
    host.loadScene(kIntroScene);
}
