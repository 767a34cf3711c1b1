#pragma once
// The tutorial's text and its press counter: each press of the next button shows the next line
// and moves the scripted scene one step; after the last step the level scene opens.

#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Text;
}

class TutorialController : public host::Component {
public:
    using DelegateTutorialController = void();
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);

    inline static host::Event<> changeView;
    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;

    inline static TutorialController* instance = nullptr;

    host::Text* tutorial = nullptr;
    int counter = 0;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // The next button.
    void PlayTutorial();
    // The leave button.
    void ExitTutorial();
};
