/*
 * Runs the game by events: StartGame picks up the scene's screens, CheckCustomerOrder judges each
 * served order, the third correct one in a row completes the level, and FinalPanelActivated saves
 * and moves on. Levels 1 to 5 use currentLevel 0 to 4; later ones share index 5 and take their
 * goals from randomNumbers, a shuffled cycle. The order state is static because the order
 * generator, sliders and glass work on it too, and CleanValues must empty it between orders.
 */
#include "game/core/GameManager.hpp"

#include <algorithm>
#include <cstddef>

#include "companion/managers/ZemApp.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "game/bridges/HostPage.hpp"
#include "game/core/CheckOrder.hpp"
#include "game/core/DataBD.hpp"
#include "game/core/GameProgress.hpp"
#include "game/core/GlassController.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/LevelProgress.hpp"
#include "game/flow/FinalPanel.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/Timer.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Random.hpp"

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Utils::OrvexSerialization;

void GameManager::onEnable() {
    join(UIcontroller::gameStart, [this] { StartGame(); });
    join(UIcontroller::activeFinalPanel, [this] { FinalPanelActivated(); });
    join(CheckOrder::checkCustomerOrder, [this] { CheckCustomerOrder(); });
    join(Timer::timeOut, [this] { TimeOutOrder(); });
    join(TimeController::seconds, [this](int s) { AccumulatedSeconds(s); });
    join(TimeController::impossibleLevel, [this] { ImpossibleLevel(); });
    join(PauseMenu::exitGame, [this] { ExitGame(); });
    join(GlassController::finishSmoothies, [this] { CleanValues(); });
    join(LevelManager::changeTimePerLevel, [this] { ChangeTime(); });
}

void GameManager::onDisable() { leaveAll(); }

void GameManager::onStart() {
    host().keepAcrossScenes(element());
    wrong = false;
    level = 1;
    LevelManager::currentLevel = 0;
    starsByLevel = 3;
    backToMenu = false;
    generateRandom = true;
    aux = 0;
    _timePerLevel = kTimePerLevel;
}

// Looks the screens up at each start, since this element is kept across scenes. The catalogue and
// goal cycle are made only while generateRandom is set, so once per game until NewGame sets it
// again.
void GameManager::StartGame() {
    auto& h = host();
    if (auto* e = h.findByName("UIController")) uiController = e->get<UIcontroller>();
    if (uiController) {
        uiController->Level(level);
        uiController->Score(score);
    }
    if (auto* e = h.findByName("PauseMenu")) pauseMenu = e->get<PauseMenu>();
    if (pauseMenu) {
        pauseMenu->CurrentLevel(level);
        pauseMenu->HighScore(bestScore);
    }
    if (auto* e = h.findByName("FinalPanelCanvas")) finalPanel = e->get<FinalPanel>();

    if (generateRandom) {
        h.instantiate("Prefabs/LevelManager");
        levelManager = h.findByTag("LevelManager");
        levelManagerScript = levelManager ? levelManager->get<LevelManager>() : nullptr;
        if (levelManagerScript) {
            totalOfVariableGoals = levelManagerScript->TotalGoals();
            // The table's own time for the variable-goal levels, when it gives one.
            if (levelManagerScript->timePerLevel > 0) _timePerLevel = levelManagerScript->timePerLevel;
            levelManagerScript->TimePerLevel(_timePerLevel);
        }
        GenerateVariableGoal();
        generateRandom = false;
        if (level > 5) SkipVariableGoals();
    }
}

// Returns to the state before a first StartGame, which then builds the catalogue and cycle.
// Session order counts and totalTime carry on, and a start below 1 counts as 1.
void GameManager::NewGame(int startLevel) {
    level = startLevel < 1 ? 1 : startLevel;
    score = 0;
    previousScore = 0;
    ResetLevel();
    backToMenu = false;
    CleanValues();
    // The catalogue is made anew from the table played, by the next level scene.
    if (levelManager) host().destroy(*levelManager);
    // Must come before levelManagerScript is cleared, as the comparison needs the old pointer.
    if (LevelManager::instance == levelManagerScript) LevelManager::instance = nullptr;
    levelManager = nullptr;
    levelManagerScript = nullptr;
    generateRandom = true;
    numbers.clear();
    randomNumbers.clear();
    _timePerLevel = kTimePerLevel;
    LevelManager::currentLevel = std::min(level, 6) - 1;
}

// For level 8 the loop drops two goals and ControlVariableGoal takes the third. ChangeTime acts
// only when an erase has emptied the cycle: with 4 goals and 240 seconds, level 10 opens the
// second cycle at 210.
void GameManager::SkipVariableGoals() {
    // Every variable-goal level before this one used a goal of the cycle, and the end of each
    // cycle shortened the time, as if they had been played.
    for (int skipped = 6; skipped < level && !randomNumbers.empty(); ++skipped) {
        randomNumbers.erase(randomNumbers.begin());
        ChangeTime();
    }
    ControlVariableGoal();
}

// Compares machine by machine with exact float equality, which works because the sliders store the
// same single-precision fractions as the order. A mistake costs a star, the level's points and the
// run of correct orders.
void GameManager::CheckCustomerOrder() {
    for (int i = 0; i < LevelManager::n_machines; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // A missing ordered value or a machine beyond the four amounts can never match.
        if (at >= order.size() || at >= values.size() || order[at] != values[at]) wrong = true;
    }

    if (wrong) {
        if (uiController) uiController->Condition(true);
        WrongOrder.raise();
        scoreByLevel = 0;
        wrong = false;
        if (starsByLevel > 0) --starsByLevel;
        numClientes = 0;
        ++wrongOrderByLevel;
        ++wrongOrderBySession;
        return;
    }

    auto& sets = LevelManager::selectedFractionsList;
    // Erased only after a correct order, so the set of a wrong one can be drawn again.
    if (index >= 0 && static_cast<std::size_t>(index) < sets.size()) sets.erase(sets.begin() + index);
    if (uiController) uiController->Condition(false);
    scoreByLevel += 10;
    ++numClientes;
    ++correctOrderByLevel;
    ++correctOrderBySession;
    if (numClientes == 3) LevelCompleted();
}

// Reached from the third correct order, scoreByLevel is 30, because whatever resets the run also
// resets the points. The bonus is looked up by stars left and skipped when the table has no such
// entry. previousScore moves on last, so the panel gets the totals before and after the level.
void GameManager::LevelCompleted() {
    score += scoreByLevel;
    if (starsByLevel >= 0 && static_cast<std::size_t>(starsByLevel) < starRating.size())
        score += starRating[static_cast<std::size_t>(starsByLevel)];
    if (finalPanel) {
        finalPanel->AuxScore(score);
        finalPanel->AuxPreviousScore(previousScore);
        finalPanel->AuxStarsByLevel(starsByLevel);
        finalPanel->AuxCorrectOrder(correctOrderByLevel);
        finalPanel->AuxWrongOrder(wrongOrderByLevel);
    }
    if (uiController) uiController->LevelFinished(true);
    previousScore = score;
}

// Costs the same as a wrong order but raises no WrongOrder, and clears the shared order at once;
// after a check, that waits for GlassController::finishSmoothies.
void GameManager::TimeOutOrder() {
    scoreByLevel = 0;
    ++wrongOrderByLevel;
    ++wrongOrderBySession;
    if (starsByLevel > 0) --starsByLevel;
    numClientes = 0;
    CleanValues();
}

// GeneradorPedidos appends to quantities and order, so a leftover order would stay in front and be
// the one compared.
void GameManager::CleanValues() {
    quantities.clear();
    order.clear();
    values.fill(0.0f);
}

// The order of steps matters: bestScore is raised before the save, and both the save and LevelDone
// need the finished level's number and counters, so ++level and ResetLevel follow them.
void GameManager::FinalPanelActivated() {
    if (bestScore < score) bestScore = score;
    SaveData(level, totalTime, correctOrderByLevel, correctOrderBySession, wrongOrderByLevel, wrongOrderBySession,
             starsByLevel, score, timePerLevel, bestScore, backToMenu);
    if (auto* progress = element().get<LevelProgress>()) progress->LevelDone(level, starsByLevel);
    ++level;
    if (level > 5) {
        LevelManager::currentLevel = 5;
        ControlVariableGoal();
    } else {
        LevelManager::currentLevel = level - 1;
        OnRestartLevel.raise();
    }
    if (uiController) {
        uiController->Level(level);
        uiController->Score(score);
    }
    if (pauseMenu) {
        pauseMenu->CurrentLevel(level);
        pauseMenu->HighScore(bestScore);
    }
    ResetLevel();
}

void GameManager::ResetLevel() {
    numClientes = 0;
    scoreByLevel = 0;
    correctOrderByLevel = 0;
    wrongOrderByLevel = 0;
    timePerLevel = 0;
    starsByLevel = 3;
}

// Shuffles by drawing without replacement, leaving numbers empty for the next cycle. With 3 goals
// and picks at 1, 0, 0, the list 0, 1, 2 becomes the cycle 1, 0, 2.
void GameManager::GenerateVariableGoal() {
    if (totalOfVariableGoals > 0)
        for (int i = 0; i < totalOfVariableGoals; ++i) numbers.push_back(i);
    for (int i = 0; i < totalOfVariableGoals && !numbers.empty(); ++i) {
        aux = host().random().range(0, static_cast<int>(numbers.size()));
        randomNumbers.push_back(numbers[static_cast<std::size_t>(aux)]);
        numbers.erase(numbers.begin() + aux);
    }
}

// Uses up the front goal, so each comes once per cycle. On an empty cycle it does nothing, not
// even raise OnRestartLevel; ChangeTime is what refills it.
void GameManager::ControlVariableGoal() {
    if (randomNumbers.empty()) return;
    if (levelManagerScript) levelManagerScript->RandomGoal(randomNumbers.front());
    randomNumbers.erase(randomNumbers.begin());
    OnRestartLevel.raise();
}

// Does nothing until the cycle has run out; then it draws a new one with 30 seconds less, so 240
// is followed by 210 and 180.
void GameManager::ChangeTime() {
    if (!randomNumbers.empty()) return;
    GenerateVariableGoal();
    _timePerLevel -= 30;
    if (levelManagerScript) levelManagerScript->TimePerLevel(_timePerLevel);
}

// ExitGame only sets backToMenu; the save waits for the next seconds event, so that the time it
// brings is already in both totals.
void GameManager::AccumulatedSeconds(int seconds) {
    totalTime += seconds;
    timePerLevel += seconds;
    if (backToMenu) SendDataBecauseBackToMenu();
}

void GameManager::ImpossibleLevel() {}

void GameManager::ExitGame() { backToMenu = true; }

// The flag is cleared after SaveData so that the record still carries it, and so that later
// seconds do not save again.
void GameManager::SendDataBecauseBackToMenu() {
    SaveData(level, totalTime, correctOrderByLevel, correctOrderBySession, wrongOrderByLevel, wrongOrderBySession,
             starsByLevel, score, timePerLevel, bestScore, backToMenu);
    CleanValues();
    numClientes = 0;
    scoreByLevel = 0;
    backToMenu = false;
}

void GameManager::SaveData(int nivelMaximoSesion, int tiempoJuegoEfectivo, int ordenesCorrectasNivel,
                           int ordenesCorrectasSesion, int ordenesIncorrectasNivel, int ordenesIncorrectasSesion,
                           int estrellasNivel, int scoreValue, int tiempoInvertidoNivel, int highScore,
                           bool backToMenuValue) {
    GameProgress progress;
    progress.BestScore = highScore;
    if (auto* language = element().get<ReadLanguage>()) progress.SelectedLanguage = language->SelectedLanguage();

    const DataBD data{nivelMaximoSesion,       tiempoJuegoEfectivo,
                      ordenesCorrectasNivel,   ordenesCorrectasSesion,
                      ordenesIncorrectasNivel, ordenesIncorrectasSesion,
                      estrellasNivel,          scoreValue,
                      tiempoInvertidoNivel,    highScore,
                      backToMenuValue};

    host().log().info("BestScore to DB: " + std::to_string(progress.BestScore) +
                      " Language: " + progress.SelectedLanguage);
    SaveProgress(OrvexSerialization::ToJson(progress));
    SaveAction(OrvexSerialization::ToJson(data));
    host().log().info("Datos enviados a BD");
}

void GameManager::SaveProgress(const std::string& progress) {
    if (enabled()) ZemApp::SaveGameData(progress);
}

void GameManager::SaveAction(const std::string& pedagogicInfo) {
    if (enabled()) ZemApp::SetGameInfo("[{}, " + pedagogicInfo + "]");
}

void GameManager::Save(const std::string& progress, const std::string& extra) {
    HostPage::Call("setGameInfo", {"[" + progress + ", " + extra + "]", 0, std::string("jsonInfo")});
}

// Joins the pieces unescaped: save must already be valid JSON, as it goes in without quotes, and
// language must hold no character that JSON would need escaped.
std::string GameManager::GetStandardJson(const std::string& save, const std::string& language, int currentScore,
                                         int currentLevel, int currentTime) {
    return "{\"level\":" + std::to_string(currentLevel) +
           ", \"max_level\":false, \"total_levels\":false, \"score\":" + std::to_string(currentScore) +
           ",\"play_time\":" + std::to_string(currentTime) + ",\"language\":\"" + language +
           "\",\"save_data\":" + save + "}";
}
