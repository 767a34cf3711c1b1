#pragma once
// The main menu: best score, play (tutorial until level 1 is passed, else the level scene), the
// options view with the language flags and the credits view.

#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Animation;
class Element;
class Text;
}  // namespace host

class MainMenu : public host::Component {
public:
    using DelegateMainMenu = void();
    static constexpr const char* kClip = "mainMenu";

    inline static host::Event<> activateFlagsButtons;

    // Scene data.
    host::Element* mainmenuCanvas = nullptr;
    host::Element* confCanvas = nullptr;
    host::Element* creditsCanvas = nullptr;
    host::Element* greenPanel = nullptr;
    host::Text* bestScore = nullptr;
    host::Text* txtBestScore = nullptr;
    host::Text* credits = nullptr;
    host::Text* creditsLine = nullptr;
    host::Text* options = nullptr;
    host::Animation* anim = nullptr;

    int levelToStart = 1;
    int highScore = 0;

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    void PlayGame();
    void ConfigurationMenu(bool type);
    void CreditsConf(bool type);
    void UpdateLanguage();

private:
    // Shows the menu or one of its two views over the green backdrop, and replays the menu's
    // entrance when the menu comes back.
    void showMenuOr(host::Element* view, bool menu);
};
