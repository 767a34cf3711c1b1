#pragma once
// The pause menu over a level: the countdown before every attempt (with the companion's
// recommendations first at every sixth level), the pause screen with its resume and menu buttons,
// and the restart screen after a late or wrong order. Lives on the level scene's element named and
// tagged "PauseMenu".

#include <cstdint>
#include <functional>
#include <vector>

#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
class Text;
}  // namespace host

class PauseMenu : public host::Component {
public:
    using DelegatePauseMenu = void();
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);

    inline static host::Event<> finishTheTime;
    inline static host::Event<> exitGame;
    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;

    static constexpr int kMenuScene = 2;
    static constexpr const char* kTimeTemplate = "Prefabs/Time";

    // The companion's recommendations as the countdown asks for them. The companion manager by
    // default; a test puts a panel of its own in their place.
    struct Recommendations {
        std::function<bool()> available;
        std::function<void()> show;
        std::function<bool()> showing;
    };
    static Recommendations CompanionRecommendations();
    inline static Recommendations recommendations = CompanionRecommendations();

    // ---- scene data
    host::Element* pauseButton = nullptr;
    host::Element* nextLevelButton = nullptr;
    // 0 the pause screen, 1 the countdown screen, 2 the restart screen.
    std::vector<host::Element*> backgrounds;
    host::Element* greenPanel = nullptr;
    host::Text* text1 = nullptr;
    host::Text* text2 = nullptr;
    host::Text* bestScore = nullptr;
    host::Text* txtBestScore = nullptr;
    host::Text* txtRestart = nullptr;
    host::Text* restart = nullptr;
    host::Text* txtPause = nullptr;
    // The layer of the level's screens. Views created during play join the scene after it and
    // would cover its buttons, so it is kept above them (the game-over screen stays on top).
    host::Element* screensLayer = nullptr;

    // ---- what the current pause hid
    bool dispatcher = false;
    bool flag = false;

    // Write-only screen properties set by the game controller.
    void CurrentLevel(int value);
    void HighScore(int value);

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

    // Button handlers.
    void PauseGame();
    void ReplayGame();
    void MainMenu();
    void Restart();

    void TimeOut();
    void showButtonPause();

    host::Task CanvasInitialLevel();
    host::Task DelayToMenu();

protected:
    int currentLevel_ = 0;
    int highScore_ = 0;

private:
    // Countdown from the scene's first frame and after every summary.
    void StartCountdown();
    void KeepScreensOnTop();
    host::Element* alive(std::uint64_t elementId) const;

    // The view hidden by the current pause, by element id: it may be gone when the game resumes.
    std::uint64_t sliders = 0;
    std::uint64_t order = 0;
    std::uint64_t finalPanel = 0;
    std::uint64_t levelPanel = 0;
    std::uint64_t scorePanel = 0;
};
