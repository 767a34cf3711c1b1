#pragma once
// Last step of password recovery: the new password, typed twice. The service compares the two.

#include <optional>
#include <string>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Element;
class InputField;
}  // namespace host

namespace Orvex::Framework::UI {

class PasswordResetNewPasswordPanel : public PanelBase {
public:
    host::InputField* newPasswordField = nullptr;  // masked, as is the confirmation
    host::InputField* confirmNewPasswordField = nullptr;
    host::Element* panelPasswordNew = nullptr;
    host::Element* panelPRP = nullptr;  // the find-user panel's content

    void OnShow() override;

    void PasswordReset();
    void PasswordResetHandler(std::optional<Managers::ZemApp::PasswordResetData> passwordResetData);

protected:
    host::Task PasswordResetErrorCoroutine(std::string message);
};

}  // namespace Orvex::Framework::UI
