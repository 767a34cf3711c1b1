/*
 * Looks up the user by name and opens the recovery step the service offers. FindUser() sends the
 * name and PasswordResetStartHandler() reads the reply: `s` tells whether the lookup succeeded,
 * and `tq` which of the two method panels takes over with the data. A failure turns the progress
 * box into an error and leaves this panel open, while Close() goes back to the login panel.
 */
#include "companion/ui/PasswordResetPanel.hpp"

#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/PasswordResetMethod1Panel.hpp"
#include "companion/ui/PasswordResetMethod2Panel.hpp"
#include "companion/ui/RecoverySteps.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Button.hpp"
#include "host/InputField.hpp"

namespace Orvex::Framework::UI {

using Localization::PanelSheetKeys;
using Managers::ZemApp;
using namespace RecoverySteps;

namespace {

// Values of `tq` in the service's answer: one security question, or three answer lists.
constexpr int kQuestionMethod = 1;
constexpr int kThreeAnswersMethod = 2;

}  // namespace

void PasswordResetPanel::OnShow() {
    setActive(panelPasswordReset, true);
    if (userNameField) userNameField->setText({});
    ValidateUser({});
}

// Reads the field and not the argument, so OnShow() can pass an empty string.
void PasswordResetPanel::ValidateUser(const std::string& /*s*/) {
    if (findUserButton) findUserButton->setInteractable(!userName().empty());
}

// A missing field reads as an empty name, which keeps the find button off.
std::string PasswordResetPanel::userName() const { return userNameField ? userNameField->text() : std::string{}; }

void PasswordResetPanel::FindUser() {
    ZemApp* manager = ZemApp::Instance();
    if (!manager) return;
    manager->PasswordResetStart(userName(),
                                [id = element().id()](std::optional<ZemApp::RecoverProcessBeginData> answer) {
                                    if (auto* panel = livePanel<PasswordResetPanel>(id))
                                        panel->PasswordResetStartHandler(std::move(answer));
                                });
    showProgress(PanelSheetKeys::kPopupMessageFindUser);
}

void PasswordResetPanel::PasswordResetStartHandler(std::optional<ZemApp::RecoverProcessBeginData> recoverProcessData) {
    AlertPanel* alert = ZemAppUI::MessageBox();
    // Stays in force when no answer came; a reply that fails replaces it below.
    std::string refusalKey(PanelSheetKeys::kErrorNoInternet);
    if (recoverProcessData) {
        const auto& answer = *recoverProcessData;
        bool found = answer.s == static_cast<int>(ZemApp::ERecoverProcessResult::Ok);
        // A method offered without its questions cannot be answered: as if there were no such user.
        if (found && ((answer.tq == kQuestionMethod && answer.qs.empty()) ||
                      (answer.tq == kThreeAnswersMethod && answer.a2.empty()))) {
            // For example, an Ok reply with `tq` 2 and an empty `a2` ends here.
            found = false;
            refusalKey = PanelSheetKeys::kError806;
        } else if (!found) {
            refusalKey = answer.m;
        }
        if (found) {
            if (alert) alert->Hide();
            if (answer.tq == kQuestionMethod && method1Panel) {
                // The delay lets the message box pop out first. SetData() runs within this same
                // call, so the lists are filled before the pop-in starts.
                method1Panel->Show(kNextPanelDelay);
                setActive(panelMethod1, true);
                method1Panel->SetData(answer);
            } else if (answer.tq == kThreeAnswersMethod && method2Panel) {
                method2Panel->Show(kNextPanelDelay);
                setActive(panelMethod2, true);
                method2Panel->SetData(answer);
            }
            return;
        }
    }
    // The box is still up with the progress message; the panel stays for another try.
    if (alert) {
        alert->SetMessage(text(refusalKey), EAlertType::Error, false);
        hideAfter(*alert, ZemAppUI::ALERT_PANEL_READING_DELAY);
    }
}

void PasswordResetPanel::Close() {
    Hide();
    setActive(panelPasswordReset, false);
    ZemAppUI* ui = ZemAppUI::Instance();
    // The login panel pops in as this one finishes popping out, since the delay equals the
    // pop-out's length.
    if (ui && ui->loginPanel) ui->loginPanel->Show(kNextPanelDelay);
}

}  // namespace Orvex::Framework::UI
