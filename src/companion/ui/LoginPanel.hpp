#pragma once
// The login panel: user name and password, the way to registration and password recovery,
// and the hand-over to the companion manager when it closes for good.

#include <optional>
#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Button;
class Element;
class InputField;
class Text;
}  // namespace host

namespace Orvex::Framework::UI {

class LoginPanel : public PanelBase {
public:
    host::InputField* userNameField = nullptr;
    host::InputField* passwordField = nullptr;  // masked: the real text never reaches a label
    host::Text* versionLabel = nullptr;
    host::Button* closeButton = nullptr;
    host::Button* loginButton = nullptr;
    host::Element* panelLogin = nullptr;
    bool initialize = false;
    bool internetAvailable = false;

    void OnShow() override;
    void OnHide() override;

    // The login button takes presses only while both fields hold text; the edited text is
    // not looked at.
    void ValidateUserPassword(const std::string& s);
    void Login();
    void GetUserSessionHandler(std::optional<Managers::ZemApp::UserLoginData> userSessionData);
    // Offline play from here on.
    void Close();
    void RecoverPassword();
    void Register();
};

}  // namespace Orvex::Framework::UI
