#pragma once
// Scene 0, the intro: on the first visit the surviving "GameManager" element with the start-up
// bridges (which bring up the companion) and the audio element, then the street in front of the
// bar where the characters greet the player. A later visit keeps the surviving elements, reloads
// the progress and goes on to the main menu.
//
//   GameManager           GameManager, AvailableLanguage, ReadLanguage, and the start-up bridges
//                         UserDataManager and DataComm, switched by LoaderPlatform
//   Audio
//   IntroScreen           Background, IntroCanvas (Characters, Dialog0..4, StartButton, SkipButton)
//   InitialController     InitialController

namespace host {
class Host;
}

class IntroScene {
public:
    static constexpr const char* kBackground = "Background";
    static constexpr const char* kIntroCanvas = "IntroCanvas";
    static constexpr const char* kCharacters = "Characters";
    static constexpr const char* kStartButton = "StartButton";
    static constexpr const char* kSkipButton = "SkipButton";
    static constexpr const char* kDialog = "Dialog";  // + 0..4
    static constexpr float kBubbleTextSize = 30;

    // Registers the scene under its build index.
    static void Register(host::Host& host);
    static void Build(host::Host& host);
};
