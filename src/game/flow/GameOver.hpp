#pragma once
// The game-over screen, shown once the time per order has become too short: says farewell with
// the player's score and leads back to the menu.

#include <string>
#include <vector>

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Text;
}

class GameOver : public host::Component {
public:
    using FxSoundsCriptexDelegate = void(FxManager::soundsAvailable fxSound);
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);

    inline static host::Event<FxManager::soundsAvailable> FxSound;
    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;

    // ---- scene data
    host::Text* gameOver = nullptr;
    host::Text* goodBye = nullptr;

    std::vector<std::string> fragmentedText;
    int score = 0;

    void onStart() override;
    // The button that leaves the screen.
    void FinishGame();
};
