#pragma once
// Recovery by one security question: the player picks the question and then its answer, each
// from a list the service sent with the start of the recovery.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Button;
class Dropdown;
class Element;
}  // namespace host

namespace Orvex::Framework::UI {

class PasswordResetMethod1Panel : public PanelBase {
public:
    host::Dropdown* method1QuestionDropdown = nullptr;
    host::Dropdown* method1AnswerDropdown = nullptr;
    host::Button* method1QuestionContinueButton = nullptr;
    host::Element* panel1Method = nullptr;
    // Candidate answers for the offered questions by their place in the list (n1 to n4).
    std::array<std::vector<Managers::ZemApp::AnswerData>, 4> answers{};

    void SetData(const Managers::ZemApp::RecoverProcessBeginData& recoverProcessData);
    // The question at `index` of the list was chosen: offer its answers.
    void SetMethod1Question(int index);
    // Continue takes presses only once a question and an answer are chosen.
    void ValidateData();
    void PasswordResetContinue();
    void PasswordResetEndMethod1Handler(std::optional<Managers::ZemApp::RecoverProcessEndData> recoverProcessEndData);

protected:
    host::Task ShowPasswordResetMethod1ErrorCoroutine(std::string message);
};

}  // namespace Orvex::Framework::UI
