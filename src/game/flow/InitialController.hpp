#pragma once
// The intro: the characters come in and greet the player one line per press of the start button,
// one bubble at a time, each pointing at the character who says the line; the press after the
// tenth line, or the skip button at any time, goes on to the main menu.

#include <array>

#include "game/audio/SoundtrackManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Animation;
class Element;
class Text;
}  // namespace host

class InitialController : public host::Component {
public:
    using SoundtrackDelegate = void(SoundtrackManager::tracksAvailable theme);
    static constexpr const char* kName = "InitialController";
    static constexpr const char* kButtonClip = "startButton";
    static constexpr const char* kEnterClip = "charactersEnter";
    static constexpr const char* kIdleClip = "charactersIdle";

    inline static host::Event<SoundtrackManager::tracksAvailable> OnSoundtrackChange;

    // The bubble of each line of the welcome, by who says it: 0 the boss, 1 the girl, 2 the
    // girl's example order with its pictures, 3 the cat, 4 the boss's longest line, the goal.
    static constexpr std::array<int, 10> kBubbleOfLine{0, 0, 1, 2, 3, 4, 0, 3, 0, 0};

    // Scene data.
    host::Element* startButton = nullptr;
    host::Element* skipButton = nullptr;
    host::Element* characters = nullptr;
    std::array<host::Element*, 5> dialogs{};
    std::array<host::Text*, 5> txtDialogs{};

    host::Animation* anim = nullptr;
    host::Animation* buttonAnim = nullptr;
    int counter = 0;

    void PlaySound();
    void InitialKinetics();
    void SkipKinetics();

private:
    void say(int line);
};
