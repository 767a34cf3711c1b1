#pragma once
// The pause menu, countdown and restart screen.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class PauseMenu : public host::Component {
public:
    using DelegatePauseMenu = void();
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);

    inline static host::Event<> finishTheTime;
    inline static host::Event<> exitGame;
    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;

    // Write-only screen properties set by the game controller.
    void CurrentLevel(int value) { currentLevel_ = value; }
    void HighScore(int value) { highScore_ = value; }

protected:
    int currentLevel_ = 0;
    int highScore_ = 0;
};
