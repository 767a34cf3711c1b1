/*
 * Drives an attempt from countdown to restart. Every countdown runs in CanvasInitialLevel, which
 * creates the level's clock at its end; a timed-out or wrong order brings up the restart screen,
 * and Restart begins the next countdown. PauseGame hides whichever view is in play and remembers
 * it by element id, and ReplayGame brings that same view back. The two labels text1 and text2 are
 * shared between the level number and the countdown, so each step that borrows them writes the
 * level back.
 */
#include "game/flow/PauseMenu.hpp"

#include <string>

#include "companion/managers/ZemApp.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/FinalPanel.hpp"
#include "game/flow/GameOver.hpp"
#include "game/flow/Mask.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

using Orvex::Framework::Managers::ZemApp;

namespace {

void show(host::Element* e, bool on) {
    if (e) e->setActive(on);
}

void write(host::Text* label, std::string text) {
    if (label) label->setText(std::move(text));
}

constexpr std::size_t kPauseScreen = 0;
constexpr std::size_t kCountdownScreen = 1;
constexpr std::size_t kRestartScreen = 2;

}  // namespace

// Binds the companion manager's own functions; the countdown calls them only through the
// replaceable static member.
PauseMenu::Recommendations PauseMenu::CompanionRecommendations() {
    return {&ZemApp::RecommendationsAvailable, &ZemApp::ShowRecommendations, &ZemApp::ishowingRecommendations};
}

void PauseMenu::CurrentLevel(int value) {
    currentLevel_ = value;
    write(text1, GameManager::Language.Level);
    write(text2, std::to_string(value));
}

void PauseMenu::HighScore(int value) {
    highScore_ = value;
    write(bestScore, std::to_string(value));
}

void PauseMenu::onEnable() {
    join(Timer::timeOut, [this] { TimeOut(); });
    // A wrong order ends on the same restart screen as a clock that ran out.
    join(UIcontroller::activeBackgrounds, [this] { TimeOut(); });
    join(UIcontroller::desactiveFinalPanel, [this] { StartCountdown(); });
}

void PauseMenu::onDisable() { leaveAll(); }

void PauseMenu::onStart() { StartCountdown(); }

void PauseMenu::onUpdate() { KeepScreensOnTop(); }

void PauseMenu::StartCountdown() {
    if (backgrounds.size() > kCountdownScreen) show(backgrounds[kCountdownScreen], true);
    // The pause button stays hidden until the countdown is over and the clock exists.
    show(pauseButton, false);
    startTask(CanvasInitialLevel());
}

// Without recommendations the clock comes after 5 seconds: 0.5, then 1.5, then one for each of the
// three counts.
host::Task PauseMenu::CanvasInitialLevel() {
    host::Element* countdown = backgrounds.size() > kCountdownScreen ? backgrounds[kCountdownScreen] : nullptr;
    co_await host::seconds(0.5f);
    // Holds at levels 6, 12 and so on, and also at 0, the value kept until CurrentLevel is called.
    if (currentLevel_ % 6 == 0 && recommendations.available()) {
        // The countdown screen makes way for the recommendations, whose closing is polled ten
        // times a second.
        show(countdown, false);
        recommendations.show();
        while (recommendations.showing()) co_await host::seconds(0.1f);
        show(countdown, true);
    }
    co_await host::seconds(1.5f);

    write(text1, GameManager::Language.StartsAt);
    for (const char* count : {"3", "2", "1"}) {
        write(text2, count);
        co_await host::seconds(1.0f);
    }

    // The clock is created only now, so the time spent on the countdown is not taken from the
    // attempt.
    host().instantiate(kTimeTemplate);
    write(text1, GameManager::Language.Level);
    write(text2, std::to_string(currentLevel_));
    show(countdown, false);
    show(pauseButton, true);
    co_await host::seconds(1.0f);
}

// Id 0 stands for nothing hidden. A null result is harmless to the callers, since show ignores it.
host::Element* PauseMenu::alive(std::uint64_t elementId) const {
    host::Element* e = elementId ? host().elementById(elementId) : nullptr;
    return e && !e->isDestroyed() ? e : nullptr;
}

void PauseMenu::PauseGame() {
    if (!backgrounds.empty()) show(backgrounds[kPauseScreen], true);
    show(greenPanel, true);
    write(txtPause, GameManager::Language.Pause);
    if (nextLevelButton && nextLevelButton->activeSelf()) {
        nextLevelButton->setActive(false);
        // Remembers that this pause hid the button, so resuming does not bring up one that was
        // already hidden.
        flag = true;
    }

    auto& h = host();
    // Only the first view found is dealt with, so the order of these tests decides: sliders, order
    // cloud, summary, dispatchers, and last the level and score panels.
    if (host::Element* view = h.findByTag("Sliders")) {
        sliders = view->id();
        view->setActive(false);
    } else if (host::Element* cloud = h.findByTag("Cloud")) {
        order = cloud->id();
        cloud->setActive(false);
    } else if (h.findByTag("SummaryPanel")) {
        if (host::Element* summary = h.findByTag("FinalPanel")) {
            finalPanel = summary->id();
            // The summary is not deactivated here; its panel is told of the pause and handles it
            // itself.
            if (auto* panel = summary->get<FinalPanel>()) panel->ActivatePause(false);
        }
    } else if (h.findByTag("Dispatchers")) {
        dispatcher = true;
    } else if (host::Element* level = h.findByName("PanelLevel")) {
        host::Element* score = h.findByName("PanelScore");
        levelPanel = level->id();
        // The score panel may be absent; id 0 then makes the resume skip it.
        scorePanel = score ? score->id() : 0;
        level->setActive(false);
        show(score, false);
    }

    show(pauseButton, false);
    write(txtBestScore, GameManager::Language.BestScore);
    h.time().setTimeScale(0);
}

void PauseMenu::ReplayGame() {
    if (!backgrounds.empty()) show(backgrounds[kPauseScreen], false);
    show(greenPanel, false);
    if (flag && nextLevelButton && !nextLevelButton->activeSelf()) {
        nextLevelButton->setActive(true);
        flag = false;
    }

    // At most one kind of view was recorded by the pause; the other ids are 0 and these calls do
    // nothing for them.
    show(alive(sliders), true);
    show(alive(order), true);
    if (host::Element* summary = alive(finalPanel)) {
        // The summary needs the green panel behind it, so the hiding above is undone.
        show(greenPanel, true);
        if (auto* panel = summary->get<FinalPanel>()) panel->ActivatePause(true);
    }
    dispatcher = false;
    if (host::Element* level = alive(levelPanel)) {
        level->setActive(true);
        show(alive(scorePanel), true);
        show(pauseButton, true);
    }
    // Cleared so that a later resume cannot switch on a view that its own pause did not hide.
    sliders = order = finalPanel = levelPanel = scorePanel = 0;

    show(pauseButton, true);
    host().time().setTimeScale(1);
}

void PauseMenu::TimeOut() {
    if (backgrounds.size() > kRestartScreen) show(backgrounds[kRestartScreen], true);
    show(greenPanel, true);
    show(pauseButton, false);
    const LanguageManager& texts = GameManager::Language;
    write(txtRestart, texts.RestartLevel);
    write(restart, texts.RestartMessage);
    write(txtPause, texts.Pause);
    // The wrong order or late clock may follow a countdown, so the level is written into the
    // shared labels afresh.
    write(text1, texts.Level);
    write(text2, std::to_string(currentLevel_));
}

void PauseMenu::Restart() {
    if (backgrounds.size() > kRestartScreen) show(backgrounds[kRestartScreen], false);
    show(greenPanel, false);
    if (host::Element* overlay = host().findByTag("Mask"))
        if (auto* mask = overlay->get<Mask>()) mask->MaskSwitch(false);
    if (backgrounds.size() > kCountdownScreen) show(backgrounds[kCountdownScreen], true);
    // Announces the end of the failed attempt before the new countdown starts; OrderExplanation
    // drops its review on it.
    finishTheTime.raise();
    startTask(CanvasInitialLevel());
}

void PauseMenu::MainMenu() {
    exitGame.raise();
    startTask(DelayToMenu());
}

host::Task PauseMenu::DelayToMenu() {
    // The game may be left while paused, with time at a standstill; it must run again before the
    // menu scene loads.
    host().time().setTimeScale(1);
    co_await host::seconds(1.0f);
    OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::menuTheme);
    host().loadScene(kMenuScene);
}

void PauseMenu::showButtonPause() { show(pauseButton, true); }

// Runs every frame, but moves the layer only when some sibling comes after it. With the layer at
// index 2 of 5, siblings 3 and 4 are looked at.
void PauseMenu::KeepScreensOnTop() {
    host::Element* parent = screensLayer ? screensLayer->parent() : nullptr;
    if (!parent) return;
    bool covered = false;
    for (std::size_t i = screensLayer->siblingIndex() + 1; i < parent->childCount(); ++i) {
        const host::Element& later = parent->child(i);
        // A game-over screen after the layer stops the whole move, even if other views also stand
        // after it, so that it is never covered.
        if (later.getInChildren<GameOver>(true)) return;
        covered = true;
    }
    if (covered) screensLayer->setAsLastSibling();
}
