#include "game/flow/PauseController.hpp"

#include "host/Element.hpp"
#include "host/Host.hpp"

void PauseController::ShowCanvas() {
    if (MenuCanvas) MenuCanvas->setActive(true);
    host().time().setTimeScale(0);
}

void PauseController::QuitPause() {
    if (MenuCanvas) MenuCanvas->setActive(false);
    host().time().setTimeScale(1);
}

// The canvas is left from a stopped game: the first scene must not start frozen.
void PauseController::ReturnMainMenu() {
    OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::menuTheme);
    host().time().setTimeScale(1);
    host().loadScene(kFirstScene);
}
