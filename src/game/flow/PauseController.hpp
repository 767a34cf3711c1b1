#pragma once
// The simple pause canvas: stops the game behind its menu, resumes it, or goes back to the
// first scene of the game.

#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Element;
}

class PauseController : public host::Component {
public:
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);

    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;

    static constexpr int kFirstScene = 0;

    // ---- scene data
    host::Element* MenuCanvas = nullptr;

    // Button handlers.
    void ShowCanvas();
    void QuitPause();
    void ReturnMainMenu();
};
