#pragma once
// First step of password recovery: find the account by its user name. The service then picks
// how the player proves it is theirs (one of the two method panels); the method panels read the
// user name from here and leave the verified account's id here for the new password.

#include <optional>
#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Button;
class Element;
class InputField;
}  // namespace host

namespace Orvex::Framework::UI {

class PasswordResetMethod1Panel;
class PasswordResetMethod2Panel;
class PasswordResetNewPasswordPanel;

class PasswordResetPanel : public PanelBase {
public:
    host::InputField* userNameField = nullptr;
    host::Button* findUserButton = nullptr;
    PasswordResetMethod1Panel* method1Panel = nullptr;
    host::Element* panelMethod1 = nullptr;
    PasswordResetMethod2Panel* method2Panel = nullptr;
    host::Element* panelMethod2 = nullptr;
    PasswordResetNewPasswordPanel* newPasswordPanel = nullptr;
    host::Element* panelPasswordReset = nullptr;
    // The last verified account, kept for the rest of the run.
    inline static std::string userID;

    void OnShow() override;

    // The find button takes presses only while the user name holds text.
    void ValidateUser(const std::string& s);
    void FindUser();
    void PasswordResetStartHandler(std::optional<Managers::ZemApp::RecoverProcessBeginData> recoverProcessData);
    // Back to the login panel.
    void Close();

    std::string userName() const;
};

}  // namespace Orvex::Framework::UI
