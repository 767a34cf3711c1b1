/*
 * Plays the opening scene: PlaySound brings up the buttons and the characters, each
 * InitialKinetics call then says one welcome line, and the call after the last line loads the
 * menu. SkipKinetics loads it straight away. PlaySound also finds the animations that
 * InitialKinetics uses, which are skipped while null.
 */
#include "game/flow/InitialController.hpp"

#include <cstddef>
#include <string>

#include "game/core/GameManager.hpp"
#include "host/Animation.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

namespace {

constexpr int kMenuScene = 2;
constexpr int kLines = static_cast<int>(InitialController::kBubbleOfLine.size());

}  // namespace

void InitialController::PlaySound() {
    if (startButton) {
        startButton->setActive(true);
        buttonAnim = startButton->get<host::Animation>();
        if (buttonAnim) buttonAnim->play(kButtonClip);
    }
    if (skipButton) skipButton->setActive(true);
    if (characters) {
        characters->setActive(true);
        anim = characters->get<host::Animation>();
        if (anim) {
            // Playing once lets the entrance end, so the queued idle clip gets its turn.
            anim->setWrapMode(kEnterClip, host::WrapMode::Once);
            anim->play(kEnterClip);
            anim->playQueued(kIdleClip);
        }
    }
}

void InitialController::InitialKinetics() {
    if (counter >= kLines) {
        host().loadSceneAsync(kMenuScene);
        ++counter;
        return;
    }
    // A call during the entrance cuts it short, so the characters are idle while they speak.
    if (anim && !anim->isPlaying(kIdleClip)) {
        anim->play(kIdleClip);
        if (buttonAnim) buttonAnim->stop();
    }
    say(counter);
    ++counter;
}

// Five bubbles shown together were more than a young reader could follow: the line's own
// bubble is the only one up. Before a language is read the line is empty.
void InitialController::say(int line) {
    const auto index = static_cast<std::size_t>(line);
    // This index serves both dialogs and txtDialogs, so each entry of kBubbleOfLine must lie
    // within both.
    const auto shown = static_cast<std::size_t>(kBubbleOfLine[index]);
    for (std::size_t i = 0; i < dialogs.size(); ++i)
        if (dialogs[i]) dialogs[i]->setActive(i == shown);
    const auto& welcome = GameManager::Language.Welcome;
    if (txtDialogs[shown]) txtDialogs[shown]->setText(index < welcome.size() ? welcome[index] : std::string());
}

void InitialController::SkipKinetics() { host().loadSceneAsync(kMenuScene); }
