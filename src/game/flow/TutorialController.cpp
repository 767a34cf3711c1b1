#include "game/flow/TutorialController.hpp"

#include <cstddef>

#include "game/core/GameManager.hpp"
#include "game/flow/SingleInstance.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

namespace {
constexpr int kLevelScene = 1;
}

void TutorialController::onCreate() { SingleInstance::Claim(instance, *this); }

void TutorialController::onDestroy() { SingleInstance::Release(instance, *this); }

void TutorialController::onStart() {
    counter = 0;
    // Before the first press the box invites the child in with the intro's last line rather
    // than standing empty.
    const auto& welcome = GameManager::Language.Welcome;
    if (tutorial && !welcome.empty()) tutorial->setText(welcome.back());
    OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::tutorialTheme);
}

void TutorialController::PlayTutorial() {
    const auto& lines = GameManager::Language.Tutorial;
    const int n = static_cast<int>(lines.size());
    if (counter < n) {
        if (tutorial) tutorial->setText(lines[static_cast<std::size_t>(counter)]);
        ++counter;
        changeView.raise();
    } else if (counter == n) {
        // One step more than there are lines: the last step keeps the last line.
        ++counter;
        changeView.raise();
    } else {
        host().loadScene(kLevelScene);
    }
}

void TutorialController::ExitTutorial() {
    GameManager::values.fill(0.0f);
    host().loadScene(kLevelScene);
}
