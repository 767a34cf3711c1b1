/*
 * Fills the game-over screen at start, building the farewell from the language's text and the
 * score found on the "GameManager" element, and loads the menu scene when FinishGame is called. If
 * that element or its component is not found, the score keeps its initial 0.
 */
#include "game/flow/GameOver.hpp"

#include "game/core/GameManager.hpp"
#include "game/flow/PauseMenu.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

namespace {

// The rest after the last separator is added even when empty, so there is at least one part and
// fragmentedText[0] exists for an empty text too.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

}  // namespace

void GameOver::onStart() {
    FxSound.raise(FxManager::soundsAvailable::cashRegister);
    if (gameOver) gameOver->setText(GameManager::Language.GameOver);
    fragmentedText = splitAt(GameManager::Language.GoodBye, '$');
    if (host::Element* manager = host().findByName("GameManager"))
        if (auto* game = manager->get<GameManager>()) score = game->score;
    // A farewell without its "$" still gives the score, after the text.
    const std::string before = fragmentedText[0];
    const std::string after = fragmentedText.size() > 1 ? fragmentedText[1] : "";
    // With 30 points "Won $!" becomes "Won 30!", "Bye" becomes "Bye 30", and an empty text gives
    // just "30".
    const std::string gap = fragmentedText.size() > 1 || before.empty() ? "" : " ";
    if (goodBye) goodBye->setText(before + gap + std::to_string(score) + after);
}

void GameOver::FinishGame() {
    OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::menuTheme);
    host().loadScene(PauseMenu::kMenuScene);
}
