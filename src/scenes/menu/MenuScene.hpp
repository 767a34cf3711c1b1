#pragma once
// Scene 2, the main menu: title, play button and best score; the options view with the six
// language flags, each beside the language's own name; the credits; the version label.
//
// A player who has come further before finds, in place of the play button, the map of the levels
// with their stars and two ways on: go on from the level reached, or start again. The options
// lead to the choice of the level table.
//
//   MenuScreen      Backdrop, MainMenuCanvas (Logo, PlayButton, Progress (LevelMap,
//                   StartAgainButton, GoOnButton), BestScoreCaption, BestScore, OptionsButton,
//                   CreditsButton, MusicSwitch, Version), GreenPanel,
//                   ConfCanvas (OptionsTitle, Flags/flag0..5, LevelsButton, CloseOptions),
//                   CreditsCanvas (CreditsTitle, CreditsText, CloseCredits),
//                   LevelsCanvas (LevelsCanvasTitle, Table0..3, File, CloseLevels),
//                   LevelsNotice (Title, Table, Faults, Replaced, CloseNotice)
//   MainMenu        MainMenu, PositionFlags, ChangeLanguage, ProgressMenu, LevelsChoice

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
    static constexpr const char* kProgress = "Progress";
    static constexpr const char* kLevelMap = "LevelMap";
    static constexpr const char* kStartAgainButton = "StartAgainButton";
    static constexpr const char* kGoOnButton = "GoOnButton";
    static constexpr const char* kLevelsButton = "LevelsButton";
    static constexpr const char* kLevelsCanvas = "LevelsCanvas";
    static constexpr const char* kCloseLevels = "CloseLevels";
    static constexpr const char* kNotice = "LevelsNotice";
    static constexpr const char* kCloseNotice = "CloseNotice";
    static constexpr int kMapLevels = 7;
    // Each language's name for itself, in ReadLanguage::Languages order.
    static constexpr std::array<const char*, 6> kOwnNames{"Español",  "English",      "Português",
                                                          "Français", "Bats'il k'op", "Nawatl"};
    static constexpr float kCaptionSize = 44;

    // Registers the scene under its build index.
    static void Register(host::Host& host);
    static void Build(host::Host& host);
};
