#pragma once
// The registration panel: user name, password twice, a security question with its answer, the
// age and the privacy notice's acceptance. It checks the fields as they are filled in, sends
// the registration and, once the service took it, goes back to the login panel.

#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Button;
class Dropdown;
class Element;
class InputField;
class Toggle;
}  // namespace host

namespace Orvex::Framework::UI {

class RegisterPanel : public PanelBase {
public:
    host::InputField* userNameField = nullptr;
    host::InputField* passwordField = nullptr;
    host::InputField* confirmPasswordField = nullptr;
    host::Dropdown* recoverPasswordQuestionDropdown = nullptr;
    host::InputField* ageField = nullptr;
    host::InputField* recoverPasswordAnswerField = nullptr;
    host::Toggle* privacyPolicyToggle = nullptr;
    host::Button* registerButton = nullptr;
    // Its label, localized by the sheets, tells which language the built-in questions take.
    host::Element* languajePanel = nullptr;
    host::Element* panelRegister = nullptr;
    // The terms and privacy panel's content, set up when it is opened from here.
    host::Element* panelpt = nullptr;
    host::Element* scrollPanelTerms = nullptr;
    host::Element* scrollPanelPrivacy = nullptr;

    // The service keeps only the questions' positions; the texts shown are these, by position.
    std::vector<std::string> QuestionEn;
    std::vector<std::string> QuestionEs;
    std::vector<std::string> QuestionFr;
    std::vector<std::string> QuestionPt;

    RegisterPanel();

    void OnStart() override;
    void OnShow() override;

    void ValidateUser(const std::string& s);
    void ValidatePassword(const std::string& s);
    void ValidatePasswordConfirmation(const std::string& s);
    void ValidateAge(const std::string& s);
    void ValidatePasswordRecoveryAnswer(const std::string& s);
    void SetPasswordRecoveryQuestion(int index);
    void AcceptProvacyPolicy(bool accepted);
    // The register button takes presses exactly while the form is complete.
    void ValidateData();

    void Register();
    void GetSecurityQuestionsHandler(const Managers::ZemApp::SecurityCuestionData& securityQuestionData);
    void GetUserRegistrationHandler(std::optional<Managers::ZemApp::UserRegistrationData> userRegistrationData);
    void ShowPrivacyPolicy();
    void Close();

private:
    // What Register sends as the question: the chosen question's position in the service's
    // list, counted from 1.
    int questionIndex() const;
    // The built-in questions in the language the label's text names.
    const std::vector<std::string>& questionsForLabel() const;
    // For each option of the dropdown, the position of its question in the service's list.
    std::vector<int> questionPositions_;
};

}  // namespace Orvex::Framework::UI
