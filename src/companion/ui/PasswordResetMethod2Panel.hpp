#pragma once
// Recovery by three answers: the player picks the right entry in each of three lists that the
// service sent with the start of the recovery.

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

class PasswordResetMethod2Panel : public PanelBase {
public:
    static constexpr std::size_t kLists = 3;

    std::array<host::Dropdown*, kLists> method2AnswerDropdowns{};
    host::Button* method2QuestionContinueButton = nullptr;
    host::Element* panel2Method = nullptr;
    std::array<std::vector<Managers::ZemApp::AnswerData>, kLists> answers{};  // a1, a2, a3

    void OnShow() override;

    void SetData(const Managers::ZemApp::RecoverProcessBeginData& recoverProcessData);
    // Continue takes presses only once every list has a choice.
    void ValidateUserData();
    void PasswordResetContinue();
    void PasswordResetEndMethod2Handler(std::optional<Managers::ZemApp::RecoverProcessEndData> recoverProcessEndData);

protected:
    host::Task ShowPasswordResetMethod2ErrorCoroutine(std::string message);
};

}  // namespace Orvex::Framework::UI
