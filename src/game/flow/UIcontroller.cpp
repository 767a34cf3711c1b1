/*
 * Switches the level screen between the bar, the filling of a glass and the summary, driven by
 * events and by setters. Condition stores the verdict and opens the dispatching view, ShowMessage
 * shows the matching boss, and FinishedFilling closes the view and lets time go on. A finished
 * level is held in levelFinished_ until dispatching is false; then onFixedUpdate stops time and
 * starts the delayed summary. FinishPanelFinal unlocks ChangeLevel, which returns to the bar.
 */
#include "game/flow/UIcontroller.hpp"

#include <string>

#include "game/core/Cloud.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/FinalPanel.hpp"
#include "game/flow/Mask.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/Timer.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

namespace {

void setActive(host::Element* e, bool on) {
    if (e) e->setActive(on);
}

void write(host::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

}  // namespace

void UIcontroller::onEnable() {
    join(GlassController::finishSmoothies, [this] { FinishedFilling(); });
    join(GlassController::showMessage, [this] { ShowMessage(); });
    join(Timer::timeOut, [this] { TimeOutOrder(); });
    join(TimeController::timeStart, [this] { TimeBegins(); });
    join(PauseMenu::finishTheTime, [this] { ResetValues(); });
    join(FinalPanel::changeLevel, [this] { FinishPanelFinal(); });
    join(Cloud::cloudIsShown, [this] { DesactivePanels(); });
}

void UIcontroller::onDisable() { leaveAll(); }

void UIcontroller::onStart() {
    gameStart.raise();
    OnSoundtrackChange.raise(SoundtrackManager::tracksAvailable::gameplayTheme);
    dispatching = false;
    changeLevel = false;
    condition_ = false;
    levelFinished_ = false;
    write(txtHappyBoss, GameManager::Language.MoneyMoneyMoney);
    write(txtAngryBoss, GameManager::Language.TimeIsMoney);
}

// An index past the end of the list gives null, which setActive and setMask skip, so a partly
// filled list is tolerated.
host::Element* UIcontroller::view(std::size_t index) const { return index < scenes.size() ? scenes[index] : nullptr; }

host::Element* UIcontroller::face(std::size_t index) const { return index < faces.size() ? faces[index] : nullptr; }

void UIcontroller::setMask(bool on) const {
    if (host::Element* e = view(kMaskView))
        if (auto* mask = e->get<Mask>()) mask->MaskSwitch(on);
}

void UIcontroller::showPanels(bool on) const {
    setActive(panelLevel, on);
    setActive(panelScore, on);
}

void UIcontroller::showPauseButton() {
    host::Element* e = host().findByName("PauseMenu");
    pauseMenu = e ? e->get<PauseMenu>() : nullptr;
    if (pauseMenu) pauseMenu->showButtonPause();
}

// True stands for a wrong order. The call does more than store it: it also opens the dispatching
// view, and the value has to be in place before ShowMessage and FinishedFilling choose their
// branch.
void UIcontroller::Condition(bool value) {
    condition_ = value;
    ConditionOfTheOrder();
}

void UIcontroller::Level(int value) {
    level_ = value;
    write(TextLevel, GameManager::Language.Level + ": " + std::to_string(value));
}

void UIcontroller::Score(int value) {
    score_ = value;
    write(TextScore, GameManager::Language.Score + ": " + std::to_string(value));
}

void UIcontroller::onFixedUpdate() {
    // While a glass is still being filled, dispatching holds the summary back and levelFinished_
    // stays set, so a later step picks it up. Clearing it below keeps the next step from starting
    // a second summary.
    if (!levelFinished_ || dispatching) return;
    stopTime.raise();
    startTask(ActiveLevelFinished());
    levelFinished_ = false;
    dispatching = false;
}

void UIcontroller::ConditionOfTheOrder() {
    dispatching = true;
    setActive(view(kDispatchingView), true);
    setActive(view(kBarView), false);
    setMask(false);
    // Only 3 or 4 machines have a prefab here; with another count the view opens without machines
    // and FinishedFilling has nothing to destroy.
    const char* machines = LevelManager::n_machines == 3   ? "Prefabs/3Dispatchers"
                           : LevelManager::n_machines == 4 ? "Prefabs/4Dispatchers"
                                                           : nullptr;
    dispatchingMachines = machines ? host().instantiate(machines, machinesPlace) : nullptr;
}

void UIcontroller::ShowMessage() {
    if (condition_) {
        setActive(face(kAngryBoss), true);
        OnClickSound.raise(FxManager::soundsAvailable::wrong);
    } else {
        setActive(face(kHappyBoss), true);
        OnClickSound.raise(FxManager::soundsAvailable::correct);
    }
}

void UIcontroller::FinishedFilling() {
    if (dispatchingMachines) host().destroy(*dispatchingMachines);
    // Cleared after the destroy so that a second call cannot destroy the same element again.
    dispatchingMachines = nullptr;
    continueTime.raise();
    setActive(view(kDispatchingView), false);
    setActive(view(kBarView), true);
    setMask(true);
    // After a wrong order activeBackgrounds is raised, and the panels and the pause button are
    // left as they are.
    if (condition_) {
        setActive(face(kAngryBoss), false);
        activeBackgrounds.raise();
    } else {
        setActive(face(kHappyBoss), false);
        showPanels(true);
        showPauseButton();
    }
    dispatching = false;
}

void UIcontroller::TimeBegins() {
    showPanels(true);
    showPauseButton();
}

void UIcontroller::DesactivePanels() { showPanels(false); }

void UIcontroller::TimeOutOrder() {
    for (host::Element* e : faces) setActive(e, false);
    showPanels(false);
}

// Withdraws a finish still waiting for onFixedUpdate; a summary task that has already started is
// not stopped by it.
void UIcontroller::ResetValues() { levelFinished_ = false; }

// Toggles rather than sets: one event from false opens the way for ChangeLevel, and a second one
// before it would close it again.
void UIcontroller::FinishPanelFinal() { changeLevel = !changeLevel; }

host::Task UIcontroller::ActiveLevelFinished() {
    co_await host::seconds(kSummaryDelay);
    showPanels(false);
    setActive(nextLevelButton, true);
    setActive(view(kSummaryView), true);
    activeFinalPanel.raise();
}

void UIcontroller::ChangeLevel() {
    if (!changeLevel) return;
    setActive(view(kSummaryView), false);
    desactiveFinalPanel.raise();
    setActive(view(kBarView), true);
    setMask(false);
    setActive(nextLevelButton, false);
    levelFinished_ = false;
    changeLevel = !changeLevel;
}
