#include "game/flow/CloudTutorial.hpp"

#include <cstddef>
#include <string>

#include "game/core/GameManager.hpp"
#include "host/Text.hpp"

namespace {

// A language file with fewer flavour names leaves the missing names empty.
std::string flavourName(std::size_t n) {
    const auto& names = GameManager::Language.Flavors;
    return n < names.size() ? names[n] : std::string();
}

}  // namespace

void CloudTutorial::onStart() {
    if (orderOne) orderOne->setText(flavourName(0) + " 1/8");
    if (orderTwo) orderTwo->setText(flavourName(1) + " 2/4");
    if (orderThree) orderThree->setText(flavourName(2) + "  ?");
}
