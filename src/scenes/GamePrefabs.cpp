/*
 * Hands the host to each group of templates in turn; a new group becomes known to the host by
 * getting its own call here.
 */
#include "scenes/GamePrefabs.hpp"

#include "scenes/prefabs/DispatcherTemplates.hpp"
#include "scenes/prefabs/LevelManagerTemplate.hpp"
#include "scenes/prefabs/OrderTemplates.hpp"
#include "scenes/prefabs/SummaryTemplates.hpp"
#include "scenes/prefabs/TimeTemplates.hpp"

void GamePrefabs::Register(host::Host& host) {
    LevelManagerTemplate::Register(host);
    OrderTemplates::Register(host);
    DispatcherTemplates::Register(host);
    TimeTemplates::Register(host);
    SummaryTemplates::Register(host);
}
