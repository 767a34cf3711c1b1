#pragma once
// The game-over screen.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class GameOver : public host::Component {
public:
    using FxSoundsCriptexDelegate = void(FxManager::soundsAvailable fxSound);
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);

    inline static host::Event<FxManager::soundsAvailable> FxSound;
    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;
};
