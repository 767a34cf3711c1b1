#pragma once
// The pause canvas.
// Its behaviour comes with a later issue; for now it declares its events and stores what it is given.

#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

class PauseController : public host::Component {
public:
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);

    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;
};
