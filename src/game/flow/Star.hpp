#pragma once
// A summary star.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "game/audio/FxManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class Star : public host::Component {
public:
    using DelegateStar = void();
    using FxSoundsCriptexDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<> finishRotate;
    inline static host::Event<FxManager::soundsAvailable> FxSound;
};
