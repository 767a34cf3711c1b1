#pragma once
// Makes a button sound when clicked.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "game/audio/FxManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class ClickSound : public host::Component {
public:
    using ButtonSoundDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<FxManager::soundsAvailable> OnClickSound;
};
