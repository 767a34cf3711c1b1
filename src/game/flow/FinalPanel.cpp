/*
 * Shows and clears the end-of-level summary in answer to events from UIcontroller and Star.
 * Opening hides the pause button and starts a timed task that writes the order counts, makes the
 * stars, counts the score up and raises changeLevel. When the stars report the end of their turn,
 * the earned ones get the star picture and the pause button comes back. The Aux numbers have to be
 * set before the task reads them.
 */
#include "game/flow/FinalPanel.hpp"

#include <string>

#include "game/core/GameManager.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/Star.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/Text.hpp"

namespace {

void write(host::Text* label, std::string text) {
    if (label) label->setText(std::move(text));
}

}  // namespace

void FinalPanel::onEnable() {
    join(UIcontroller::activeFinalPanel, [this] { ActiveFinalPanel(); });
    join(UIcontroller::desactiveFinalPanel, [this] { DesactiveFinalPanel(); });
    join(Star::finishRotate, [this] { FinishRotate(); });
}

void FinalPanel::onDisable() { leaveAll(); }

void FinalPanel::ShowPauseButton(bool on) const {
    if (!pausePanel || !host().isAlive(pausePanel->id())) return;
    if (auto* menu = pausePanel->get<PauseMenu>(); menu && menu->pauseButton) menu->pauseButton->setActive(on);
}

void FinalPanel::ActiveFinalPanel() {
    pausePanel = host().findByTag("PauseMenu");
    ShowPauseButton(false);
    if (finalPanel) finalPanel->setActive(true);
    write(summary, GameManager::Language.Summary);
    startTask(efectoPuntuacion());
}

host::Task FinalPanel::efectoPuntuacion() {
    co_await host::seconds(0.5f);
    const LanguageManager& texts = GameManager::Language;
    write(correctOrder, texts.CorrectOrders + ": " + std::to_string(auxCorrectOrder_));
    write(wrongOrder, texts.WrongOrders + ": " + std::to_string(auxWrongOrder_));
    for (std::size_t i = 0; i < starsPrefab.size(); ++i) {
        host::Element* made = host().instantiate(kStarTemplate, &element());
        if (made) {
            made->setLocalPosition(position[i]);
            made->setLocalRotation(0);
        }
        starsPrefab[i] = made;
    }
    co_await host::seconds(2.0f);
    // Both ends are written: from 10 to 12 the label shows 10, 11 and 12, with a hundredth of a
    // second after each. If the score is below the previous one nothing is written, and
    // changeLevel follows at once.
    for (int i = auxPreviousScore_; i <= auxScore_; ++i) {
        write(score, texts.Score + ": " + std::to_string(i));
        co_await host::seconds(0.01f);
    }
    changeLevel.raise();
}

void FinalPanel::FinishRotate() {
    // The array's size caps the count, so a value of five would still light three stars.
    for (int i = 0; i < auxStarsByLevel_ && i < static_cast<int>(starsPrefab.size()); ++i) {
        host::Element* made = starsPrefab[static_cast<std::size_t>(i)];
        if (auto* renderer = made ? made->get<host::SpriteRenderer>() : nullptr) renderer->setSprite(star);
    }
    ShowPauseButton(true);
}

void FinalPanel::DesactiveFinalPanel() {
    if (finalPanel) finalPanel->setActive(false);
    for (auto& made : starsPrefab) {
        if (made) made->destroy();
        // Cleared so that FinishRotate and ActivatePause pass over the destroyed star.
        made = nullptr;
    }
    write(correctOrder, "");
    write(wrongOrder, "");
    write(score, "");
}

// Only the stars' pictures go: hiding their elements would end their turns half-way, and they
// would never light up nor give the pause button back.
void FinalPanel::ActivatePause(bool type) {
    if (finalPanel) finalPanel->setActive(type);
    for (host::Element* made : starsPrefab)
        if (auto* renderer = made ? made->get<host::SpriteRenderer>() : nullptr) renderer->setEnabled(type);
}
