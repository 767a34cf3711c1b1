#pragma once
// The tutorial's play view.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "game/audio/FxManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class GamePlayTutorial : public host::Component {
public:
    using DelegateGamePlayTutorial = void();
    using FxDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<> modifyTimer;
    inline static host::Event<> timeOver;
    inline static host::Event<> customerLeave;
    inline static host::Event<FxManager::soundsAvailable> FxSoundStop;
    inline static host::Event<FxManager::soundsAvailable> OnClickSound;
};
