#include "game/flow/SlidersTutorial.hpp"

#include "game/core/GameManager.hpp"
#include "host/Text.hpp"

void SlidersTutorial::onStart() {
    if (flavorOne) flavorOne->setText("1/8");
    if (flavorTwo) flavorTwo->setText("2/4");
    if (flavorThree) flavorThree->setText("?");
    if (goal) goal->setText(GameManager::Language.Goal);
}
