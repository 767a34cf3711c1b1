#include "scenes/GamePrefabs.hpp"

#include "scenes/prefabs/DispatcherTemplates.hpp"
#include "scenes/prefabs/LevelManagerTemplate.hpp"
#include "scenes/prefabs/OrderTemplates.hpp"

void GamePrefabs::Register(host::Host& host) {
    LevelManagerTemplate::Register(host);
    OrderTemplates::Register(host);
    DispatcherTemplates::Register(host);
}
