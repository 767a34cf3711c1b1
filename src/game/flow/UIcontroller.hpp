#pragma once
// The in-level screen controller on the level scene's "UIController": switches between the bar,
// the dispatching machines and the summary, shows the level and score panels and the boss's
// verdict, and lets a completed level hand over to the summary only once its glass is filled.

#include <cstddef>
#include <vector>

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
class Text;
}  // namespace host
class PauseMenu;

class UIcontroller : public host::Component {
public:
    using DelegateUIcontroller = void();
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);
    using FxDelegate = void(FxManager::soundsAvailable fxSound);

    // Indices of `scenes` and `faces`.
    static constexpr std::size_t kBarView = 0;
    static constexpr std::size_t kDispatchingView = 1;
    static constexpr std::size_t kSummaryView = 2;
    static constexpr std::size_t kMaskView = 3;
    static constexpr std::size_t kHappyBoss = 0;
    static constexpr std::size_t kAngryBoss = 1;
    static constexpr float kSummaryDelay = 2.25f;

    inline static host::Event<> gameStart;
    inline static host::Event<> activeBackgrounds;
    inline static host::Event<> activeFinalPanel;
    inline static host::Event<> desactiveFinalPanel;
    inline static host::Event<> continueTime;
    inline static host::Event<> stopTime;
    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;
    inline static host::Event<FxManager::soundsAvailable> OnClickSound;

    // ---- scene data
    host::Element* nextLevelButton = nullptr;
    std::vector<host::Element*> scenes;  // the bar, the dispatching view, the summary, the mask
    std::vector<host::Element*> faces;   // the happy boss, the angry boss
    host::Element* panelScore = nullptr;
    host::Element* panelLevel = nullptr;
    host::Text* TextLevel = nullptr;
    host::Text* TextScore = nullptr;
    host::Text* txtHappyBoss = nullptr;
    host::Text* txtAngryBoss = nullptr;
    // Where the machines of an order go inside the dispatching view (its canvas origin); the
    // scene when unset.
    host::Element* machinesPlace = nullptr;

    host::Element* dispatchingMachines = nullptr;
    bool dispatching = false;
    bool changeLevel = false;
    PauseMenu* pauseMenu = nullptr;

    // Write-only screen properties set by the game controller.
    void Condition(bool value);
    void LevelFinished(bool value) { levelFinished_ = value; }
    void Level(int value);
    void Score(int value);

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFixedUpdate() override;

    void ConditionOfTheOrder();
    void ShowMessage();
    void FinishedFilling();
    void TimeBegins();
    void DesactivePanels();
    void TimeOutOrder();
    void ResetValues();
    void FinishPanelFinal();
    void ChangeLevel();
    host::Task ActiveLevelFinished();

protected:
    bool condition_ = false;
    bool levelFinished_ = false;
    int level_ = 0;
    int score_ = 0;

private:
    host::Element* view(std::size_t index) const;
    host::Element* face(std::size_t index) const;
    void setMask(bool on) const;
    void showPanels(bool on) const;
    void showPauseButton();
};
