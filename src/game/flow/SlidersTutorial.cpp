#include "game/flow/SlidersTutorial.hpp"

#include "game/core/Despachador.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/TutorialController.hpp"
#include "host/Button.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"

namespace {

void goOn() {
    if (TutorialController::instance) TutorialController::instance->PlayTutorial();
}

}  // namespace

float SlidersTutorial::MissingPosition() {
    for (const Despachador::Snap& step : Despachador::Steps(false))
        if (step.amount == kMissing) return step.position;
    return 0;
}

void SlidersTutorial::onStart() {
    if (flavorOne) flavorOne->setText("1/8");
    if (flavorTwo) flavorTwo->setText("2/4");
    if (flavorThree) flavorThree->setText("?");
    if (goal) goal->setText(GameManager::Language.Goal);
    if (unknown) {
        // A finger passes many amounts on its way: what counts is where it lets go. A key
        // moves the knob one step, and each step counts.
        unknown->onValueChanged.join(this, [this](float position) {
            if (!unknown->isPressed()) Moved(position);
        });
        unknown->onPointerUp.join(this, [this] { Moved(unknown->value()); });
    }
    if (send) send->onClick.join(this, [] { goOn(); });
}

// The widgets may outlive this component on their elements.
void SlidersTutorial::onDestroy() {
    if (unknown) {
        unknown->onValueChanged.leaveAll(this);
        unknown->onPointerUp.leaveAll(this);
    }
    if (send) send->onClick.leaveAll(this);
}

void SlidersTutorial::AskForTheSlider() {
    if (!unknown) return;
    unknown->setInteractable(true);
    unknown->setFocusable(true);
}

void SlidersTutorial::AskForTheSend() {
    if (send) send->setInteractable(true);
}

void SlidersTutorial::Moved(float position) {
    if (!unknown || !unknown->interactable()) return;
    const Despachador::Snap snap = Despachador::SnapEighths(position);
    if (snap.amount != kMissing) return;
    // Found: the knob rests on the amount and the slider's part is done.
    unknown->setValueWithoutNotify(snap.position);
    unknown->setInteractable(false);
    if (flavorThree) flavorThree->setText("3/8");
    goOn();
}
