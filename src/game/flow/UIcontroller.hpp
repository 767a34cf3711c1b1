#pragma once
// The in-level screen controller.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class UIcontroller : public host::Component {
public:
    using DelegateUIcontroller = void();
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);
    using FxDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<> gameStart;
    inline static host::Event<> activeBackgrounds;
    inline static host::Event<> activeFinalPanel;
    inline static host::Event<> desactiveFinalPanel;
    inline static host::Event<> continueTime;
    inline static host::Event<> stopTime;
    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;
    inline static host::Event<FxManager::soundsAvailable> OnClickSound;

    // Write-only screen properties set by the game controller.
    void Condition(bool value) { condition_ = value; }
    void LevelFinished(bool value) { levelFinished_ = value; }
    void Level(int value) { level_ = value; }
    void Score(int value) { score_ = value; }

protected:
    bool condition_ = false;
    bool levelFinished_ = false;
    int level_ = 0;
    int score_ = 0;
};
