/*
 * Draws one of the level's remaining fraction sets at random and publishes it through
 * GameManager's static fields: amounts for the check, grid codes for the sliders, and the set's
 * index, by which a correct order later erases it.
 */
#include "game/core/GeneradorPedidos.hpp"

#include <cstddef>
#include <string>

#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Random.hpp"
#include "host/Text.hpp"

void GeneradorPedidos::onStart() {
    // A player who errs after correct orders can use up the level's sets; drawing from an
    // empty list would read past its end, so the level's sets are made again first.
    if (LevelManager::selectedFractionsList.empty()) LevelManager::RebuildSets();
    if (LevelManager::selectedFractionsList.empty()) return;

    auto& random = host().random();
    index = random.range(0, static_cast<int>(LevelManager::selectedFractionsList.size()));
    GameManager::index = index;
    const auto& set = LevelManager::selectedFractionsList[static_cast<std::size_t>(index)];
    for (const auto& f : set) GameManager::order.push_back(static_cast<float>(f.num) / static_cast<float>(f.den));
    // Code 1 selects the sixths grid, 2 the eighths grid with the halves picture, 0 plain eighths:
    // 1/3, 1/2 and 3/4 give 1, 2 and 0.
    for (const auto& f : set) GameManager::quantities.push_back(f.den == 3 || f.den == 6 ? 1 : f.den == 2 ? 2 : 0);
    // Only this machine's text is hidden; its amount stays in order, so the player must still
    // serve it correctly.
    aux = random.range(0, LevelManager::n_machines);
    GameManager::unknown = aux;

    const auto& names = GameManager::Language.Flavors;
    for (int j = 0; j < LevelManager::n_machines; ++j) {
        const auto at = static_cast<std::size_t>(j);
        const std::string name = at < names.size() ? names[at] : std::string();
        if (at < orders.size() && orders[at]) {
            if (j == aux)
                orders[at]->setText(name + "   ?");
            else if (at < set.size())
                orders[at]->setText(name + " " + std::to_string(set[at].num) + "/" + std::to_string(set[at].den));
        }
        if (at < images.size() && images[at] && at < flavors.size()) {
            images[at]->setSprite(flavors[at]);
            images[at]->setPreserveAspect(true);
        }
    }
}
