#include "scenes/parts/GameManagerElement.hpp"

#include "game/core/GameManager.hpp"
#include "game/core/LevelTable.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

host::Element& GameManagerElement::Build(host::Host& host) {
    host::Element& element = host.createElement(kName);
    auto& manager = element.add<GameManager>();
    // A refused table (already logged with its faults) gives no star bonus.
    if (auto table = LevelTable::Load(host)) manager.starRating = std::move(table->starRating);
    element.add<ReadLanguage>();
    return element;
}
