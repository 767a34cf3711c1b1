#pragma once
// The game controller: judges orders, keeps level, score, stars and best score, moves the game
// through the levels and the variable-goal cycle, and hands progress and statistics to the
// companion manager. Lives on the surviving "GameManager" element.

#include <array>
#include <string>
#include <vector>

#include "game/core/LanguageManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Element;
}
class UIcontroller;
class PauseMenu;
class FinalPanel;
class LevelManager;

class GameManager : public host::Component {
public:
    using DelegateGameManager = void();

    inline static host::Event<> OnRestartLevel;
    inline static host::Event<> WrongOrder;

    // The order being served, shared with the order generator, the sliders and the glass.
    inline static std::vector<int> quantities;
    inline static std::vector<float> order;
    inline static std::array<float, 4> values{};
    inline static int unknown = 0;
    inline static int index = 0;

    inline static LanguageManager Language;
    inline static std::string Id;
    inline static std::string User;

    int numClientes = 0;
    int previousScore = 0;
    int score = 0;
    int scoreByLevel = 0;
    int bestScore = 0;
    int level = 1;
    bool wrong = false;
    bool backToMenu = false;
    int totalTime = 0;
    int timePerLevel = 0;
    int correctOrderBySession = 0;
    int wrongOrderBySession = 0;
    int correctOrderByLevel = 0;
    int wrongOrderByLevel = 0;
    int starsByLevel = 3;
    std::vector<int> starRating;  // scene data: bonus by stars left, 0 to 3
    UIcontroller* uiController = nullptr;
    PauseMenu* pauseMenu = nullptr;
    FinalPanel* finalPanel = nullptr;
    // Seconds per customer of the first variable-goal levels, unless the level table says.
    static constexpr int kTimePerLevel = 240;
    int _timePerLevel = kTimePerLevel;
    host::Element* levelManager = nullptr;
    LevelManager* levelManagerScript = nullptr;
    bool generateRandom = true;
    int totalOfVariableGoals = 0;
    int aux = 0;
    std::vector<int> numbers;
    std::vector<int> randomNumbers;

    int Score() const { return score; }
    int BestScore() const { return bestScore; }
    void BestScore(int value) { bestScore = value; }
    int Level() const { return level; }

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    // Event handlers.
    void StartGame();
    void FinalPanelActivated();
    void CheckCustomerOrder();
    void TimeOutOrder();
    void AccumulatedSeconds(int seconds);
    void ImpossibleLevel();
    void ExitGame();
    void CleanValues();
    void ChangeTime();

    void SaveData(int nivelMaximoSesion, int tiempoJuegoEfectivo, int ordenesCorrectasNivel, int ordenesCorrectasSesion,
                  int ordenesIncorrectasNivel, int ordenesIncorrectasSesion, int estrellasNivel, int scoreValue,
                  int tiempoInvertidoNivel, int highScore, bool backToMenuValue);
    void SaveProgress(const std::string& progress);
    void SaveAction(const std::string& pedagogicInfo);
    void SendDataBecauseBackToMenu();
    void LevelCompleted();
    void GenerateVariableGoal();
    void ControlVariableGoal();

    // A new game from `startLevel` on, with a new catalogue; the best score stays.
    void NewGame(int startLevel);

    // Hands "[progress, extra]" to the hosting web page of the browser build.
    static void Save(const std::string& progress, const std::string& extra);
    static std::string GetStandardJson(const std::string& save, const std::string& language, int currentScore,
                                       int currentLevel, int currentTime);

private:
    // The counters of one level, as a level begins.
    void ResetLevel();
    // Brings a new catalogue to the variable-goal level `level`, beyond the sixth.
    void SkipVariableGoals();
};
