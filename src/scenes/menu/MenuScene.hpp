#pragma once
// Scene 2, the main menu: title, play button and best score; the options view with the six
// language flags, each beside the language's own name; the credits; the version label.
//
//   MenuScreen      Backdrop, MainMenuCanvas (Logo, PlayButton, BestScoreCaption, BestScore,
//                   OptionsButton, CreditsButton, MusicSwitch, Version), GreenPanel,
//                   ConfCanvas (OptionsTitle, Flags/flag0..5, CloseOptions),
//                   CreditsCanvas (CreditsTitle, CreditsText, CloseCredits)
//   MainMenu        MainMenu, PositionFlags

#include <array>

namespace host {
class Host;
}

class MenuScene {
public:
    static constexpr const char* kPlayButton = "PlayButton";
    static constexpr const char* kOptionsButton = "OptionsButton";
    static constexpr const char* kCreditsButton = "CreditsButton";
    static constexpr const char* kCloseOptions = "CloseOptions";
    static constexpr const char* kCloseCredits = "CloseCredits";
    static constexpr const char* kBestScore = "BestScore";
    static constexpr const char* kConfCanvas = "ConfCanvas";
    static constexpr const char* kCreditsCanvas = "CreditsCanvas";
    static constexpr const char* kMainMenuCanvas = "MainMenuCanvas";
    static constexpr const char* kCreditsText = "Fraction Shake team";
    // Each language's name for itself, in ReadLanguage::Languages order.
    static constexpr std::array<const char*, 6> kOwnNames{"Español",  "English",      "Português",
                                                          "Français", "Bats'il k'op", "Nawatl"};
    static constexpr float kCaptionSize = 44;

    // Registers the scene under its build index.
    static void Register(host::Host& host);
    static void Build(host::Host& host);
};
