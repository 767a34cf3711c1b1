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
constexpr int kLinesInFirstBubble = 6;
constexpr int kLines = 10;

// Shows one bubble with the intro's line `line`; before a language is read the line is empty.
void say(host::Element* bubble, host::Text* label, int line) {
    if (bubble) bubble->setActive(true);
    const auto& welcome = GameManager::Language.Welcome;
    const auto index = static_cast<std::size_t>(line);
    if (label) label->setText(index < welcome.size() ? welcome[index] : std::string());
}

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
            anim->setWrapMode(kEnterClip, host::WrapMode::Once);
            anim->play(kEnterClip);
            anim->playQueued(kIdleClip);
        }
    }
}

void InitialController::InitialKinetics() {
    if (counter < kLinesInFirstBubble) {
        if (anim && !anim->isPlaying(kIdleClip)) {
            anim->play(kIdleClip);
            if (buttonAnim) buttonAnim->stop();
        }
        say(dialogs[0], txtDialogs[0], counter);
    } else if (counter < kLines) {
        const auto bubble = static_cast<std::size_t>(counter - (kLinesInFirstBubble - 1));
        say(dialogs[bubble], txtDialogs[bubble], counter);
    } else {
        host().loadSceneAsync(kMenuScene);
    }
    ++counter;
}

void InitialController::SkipKinetics() { host().loadSceneAsync(kMenuScene); }
