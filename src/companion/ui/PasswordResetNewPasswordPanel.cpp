/*
 * Sends the new password and its confirmation for the user held in PasswordResetPanel::userID,
 * then either closes the recovery or lets the player try again. PasswordReset() starts the
 * request, and PasswordResetHandler() gets the reply if the panel still exists. Success reaches
 * across panels: the message box, the find-user panel, this panel and the login panel get their
 * delays in one call, so they follow one another without further coordination.
 */
#include "companion/ui/PasswordResetNewPasswordPanel.hpp"

#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/RecoverySteps.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Host.hpp"
#include "host/InputField.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::UI {

using Localization::PanelSheetKeys;
using Managers::ZemApp;
using namespace RecoverySteps;

namespace {

// The success message is read this long before the recovery panels go, and the login panel
// pops in half a second later, once they have.
constexpr float kSuccessReading = 1.5f;
constexpr float kLoginAfterSuccess = 2.0f;

}  // namespace

// Both fields start empty, so a password from an earlier showing isn't left in them.
void PasswordResetNewPasswordPanel::OnShow() {
    setActive(panelPasswordNew, true);
    if (newPasswordField) newPasswordField->setText({});
    if (confirmNewPasswordField) confirmNewPasswordField->setText({});
}

void PasswordResetNewPasswordPanel::PasswordReset() {
    ZemApp* manager = ZemApp::Instance();
    if (!manager || !newPasswordField || !confirmNewPasswordField) return;
    manager->PasswordReset(PasswordResetPanel::userID, newPasswordField->text(), confirmNewPasswordField->text(),
                           [id = element().id()](std::optional<ZemApp::PasswordResetData> answer) {
                               if (auto* panel = livePanel<PasswordResetNewPasswordPanel>(id))
                                   panel->PasswordResetHandler(std::move(answer));
                           });
    showProgress(PanelSheetKeys::kPopupMessageSendingNewPassword);
}

void PasswordResetNewPasswordPanel::PasswordResetHandler(std::optional<ZemApp::PasswordResetData> passwordResetData) {
    if (!passwordResetData || passwordResetData->s != static_cast<int>(ZemApp::EResetPasswordResult::Ok)) {
        // Without an answer there is no message key from the service, so the no-internet key is
        // used instead.
        const std::string key =
            passwordResetData ? passwordResetData->m : std::string(PanelSheetKeys::kErrorNoInternet);
        if (ZemApp::debugEnabled()) host().log().info("Password reset failed: " + key);
        startTask(PasswordResetErrorCoroutine(key));  // the panel and its fields stay for another try
        return;
    }
    ZemAppUI* ui = ZemAppUI::Instance();
    if (AlertPanel* alert = ZemAppUI::MessageBox()) {
        alert->SetMessage(text(passwordResetData->m), EAlertType::Success, true);
        hideAfter(*alert, kSuccessReading);
    }
    if (PasswordResetPanel* findUser = ui ? ui->resetPasswordPanel : nullptr)
        findUser->invokeAfter(kSuccessReading, [findUser] { findUser->Hide(); });
    // The contents go now; the panels themselves pop out after the reading time.
    setActive(panelPRP, false);
    if (LoginPanel* login = ui ? ui->loginPanel : nullptr) {
        // LoginPanel::OnShow() doesn't empty its fields, so old entries are cleared here; it then
        // finds them empty and keeps the login button off.
        if (login->userNameField) login->userNameField->setText({});
        if (login->passwordField) login->passwordField->setText({});
        login->Show(kLoginAfterSuccess);
    }
    invokeAfter(kSuccessReading, [this] { Hide(); });
    setActive(panelPasswordNew, false);
    if (ZemApp::debugEnabled()) host().log().info("Password reset sucessful");
}

// Takes the key by value, because the coroutine outlives the handler's local `key`.
host::Task PasswordResetNewPasswordPanel::PasswordResetErrorCoroutine(std::string message) {
    co_await host::seconds(kPopDuration);  // the box's pop-out
    showError(message);
}

}  // namespace Orvex::Framework::UI
