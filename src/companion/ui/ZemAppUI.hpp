#pragma once
// Root of the companion's panels: holds them for the managers, runs the busy icon and the
// backdrop veil, and makes sure the UI input dispatcher is there.

#include "companion/utils/OrvexMonoSingleton.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
class EventSystem;
class Image;
}  // namespace host

namespace Orvex::Framework::UI {

class ActiveSessionPanel;
class AlertPanel;
class GameRecommendationsPanel;
class GameRecommendationsReceived;
class LoginPanel;
class PasswordResetPanel;
class RegisterPanel;
class TermsAndPrivacyPanel;
class TrophiesPanel;
class VersionUpdatePanel;
class ZemAppSplash;

class ZemAppUI : public Utils::OrvexMonoSingleton<ZemAppUI> {
public:
    // How long a finished message stays readable before it (and maybe its panel) goes.
    static constexpr float ALERT_PANEL_READING_DELAY = 2.0f;
    static constexpr float kSpinDegreesPerSecond = 100.0f;
    static constexpr float kDimmerAlpha = 0.75f;
    static constexpr float kDimmerFade = 0.5f;

    bool activeEventSystem = true;
    ActiveSessionPanel* activeSessionPanel = nullptr;
    LoginPanel* loginPanel = nullptr;
    RegisterPanel* registerPanel = nullptr;
    TermsAndPrivacyPanel* privacyPolicyPanel = nullptr;
    PasswordResetPanel* resetPasswordPanel = nullptr;
    GameRecommendationsReceived* gameRecommendationsReceived = nullptr;
    GameRecommendationsPanel* gameRecommendationsPanel = nullptr;
    VersionUpdatePanel* versionUpdatePanel = nullptr;
    TrophiesPanel* trophiesPanel = nullptr;
    AlertPanel* alertPanel = nullptr;
    ZemAppSplash* splashScreen = nullptr;
    host::Image* backdroundDimmer = nullptr;
    host::Element* accessIcon = nullptr;

    void Init() override;
    void SetAccessIconEnabled(bool isEnabled);
    void EnableBackgroundDimmer();
    void DisableBackgroundDimmer();

    host::EventSystem* eventSystem() const { return _eventSystem; }
    // The message box every panel shows its progress and results in; null without the panels.
    static AlertPanel* MessageBox();

    // Ends the companion's start-up once the panel that held it has closed: online, the
    // player's trophies are fetched (and shown when there are any) first.
    static void EndStartUp(bool online);

    void onUpdate() override;

protected:
    host::Task FadeBackgroundDimmer(float start, float end, float duration);

private:
    host::EventSystem* _eventSystem = nullptr;
};

}  // namespace Orvex::Framework::UI
