#pragma once
// What the password-recovery panels share: their texts, the message box as each step uses it,
// and the reading of the service's answers.

#include <optional>
#include <string>
#include <string_view>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/PanelBase.hpp"

namespace host {
class Dropdown;
}

namespace Orvex::Framework::UI {

class AlertPanel;

namespace RecoverySteps {

std::string text(std::string_view key);
// The box pops in with a progress message while the service works.
void showProgress(std::string_view key);
// The box pops in again with an error (after its pop-out) and goes once it has been read.
void showError(std::string_view key);
void hideAfter(AlertPanel& alert, float delay);

// Writes the dropdown's prompt again, in the current language.
void relocalizeCaption(host::Dropdown& dropdown);
// The service marks entries in use with a status that reads as the integer 1.
bool isActiveStatus(std::string_view status);

// A method's answer: the progress box goes, and an account it verified goes on to the
// new-password step (true). Otherwise `refusalKey` names the message to show.
bool passVerifiedAccountOn(const std::optional<Managers::ZemApp::RecoverProcessEndData>& answer,
                           std::string& refusalKey);
// The user name typed in the first step.
std::string userName();

}  // namespace RecoverySteps

}  // namespace Orvex::Framework::UI
