#pragma once
// Names of the elements of the password-recovery panels that a player works or the game looks
// for; the panels are laid out by buildPasswordResetPanels (TemplateParts.hpp).

#include <string_view>

namespace Orvex::Framework::UI {

class PasswordResetTemplate {
public:
    static constexpr std::string_view kPasswordResetPanel = "Password Reset Panel";
    static constexpr std::string_view kResetUserNameField = "Reset User Name Field";
    static constexpr std::string_view kFindUserButton = "Find User Button";
    static constexpr std::string_view kResetCloseButton = "Reset Close Button";
    static constexpr std::string_view kMethod1Panel = "Password Reset Method1 Panel";
    static constexpr std::string_view kMethod1QuestionDropdown = "Method1 Question Dropdown";
    static constexpr std::string_view kMethod1AnswerDropdown = "Method1 Answer Dropdown";
    static constexpr std::string_view kMethod1ContinueButton = "Method1 Continue Button";
    static constexpr std::string_view kMethod2Panel = "Password Reset Method2 Panel";
    // Followed by 1, 2 or 3.
    static constexpr std::string_view kMethod2AnswerDropdown = "Method2 Answer Dropdown ";
    static constexpr std::string_view kMethod2ContinueButton = "Method2 Continue Button";
    static constexpr std::string_view kNewPasswordPanel = "Password Reset New Password Panel";
    static constexpr std::string_view kNewPasswordField = "New Password Field";
    static constexpr std::string_view kConfirmNewPasswordField = "Confirm New Password Field";
    static constexpr std::string_view kSavePasswordButton = "Save Password Button";
};

}  // namespace Orvex::Framework::UI
