/*
 * Sends the typed user name and password to the manager and turns the answer into online play,
 * offline play or another try. Two flags carry the outcome: `initialize` and `internetAvailable`
 * are set first, Hide() plays the pop-out, and OnHide() reads them when it ends. With `initialize`
 * true the start-up finishes; with it false the panel merely gives way to another one.
 */
#include "companion/ui/LoginPanel.hpp"

#include "companion/localization/OrvexLanguage.hpp"
#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/InputField.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::UI {

namespace {

using Localization::OrvexLanguage;
using Localization::PanelSheetKeys;
using Managers::ZemApp;

std::string loginText(std::string_view key) { return OrvexLanguage::Get(key, PanelSheetKeys::kLoginSheet); }

}  // namespace

void LoginPanel::OnShow() {
    if (closeButton) closeButton->element().setActive(false);
    setActive(panelLogin, true);
    // The fields may still hold text from an earlier showing, so the button's state is worked out
    // anew.
    ValidateUserPassword({});
}

void LoginPanel::ValidateUserPassword(const std::string& /*s*/) {
    if (!loginButton) return;
    const bool filled =
        userNameField && passwordField && !userNameField->text().empty() && !passwordField->text().empty();
    loginButton->setInteractable(filled);
}

void LoginPanel::Login() {
    ZemApp* manager = ZemApp::Instance();
    if (!manager || !userNameField || !passwordField) return;
    // The answer comes back through the manager's task, which may outlive this panel.
    manager->UserLogin(userNameField->text(), passwordField->text(),
                       [id = element().id()](std::optional<ZemApp::UserLoginData> answer) {
                           if (LoginPanel* panel = livePanel<LoginPanel>(id))
                               panel->GetUserSessionHandler(std::move(answer));
                       });
    if (AlertPanel* box = ZemAppUI::MessageBox()) {
        box->SetMessage(loginText(PanelSheetKeys::kLogingInPopupMessage), EAlertType::Progress, false);
        box->Show(0);
    }
}

// No answer ends in Close() and so in offline play; a refusal leaves the panel and its flags as
// they are, ready for another try.
void LoginPanel::GetUserSessionHandler(std::optional<ZemApp::UserLoginData> userSessionData) {
    AlertPanel* box = ZemAppUI::MessageBox();
    if (!userSessionData) {
        if (box) box->SetMessage(loginText(PanelSheetKeys::kErrorNoInternet), EAlertType::Error, true);
        invokeAfter(ZemAppUI::ALERT_PANEL_READING_DELAY, [this] { Close(); });
    } else if (userSessionData->s == static_cast<int>(ZemApp::EUserSessionResult::Ok)) {
        if (box) box->SetMessage(loginText(userSessionData->m), EAlertType::Success, true);
        invokeAfter(ZemAppUI::ALERT_PANEL_READING_DELAY, [this] { Hide(); });
        // The pop-out begins after the reading delay, so both flags are in place before OnHide()
        // reads them.
        initialize = true;
        internetAvailable = true;
    } else {
        if (box) box->SetMessage(loginText(userSessionData->m), EAlertType::Error, true);
        if (ZemApp::debugEnabled()) host().log().info("Unsuccesfull login: " + userSessionData->m);
    }
    // Runs for all three outcomes; on success and on no answer the box and the panel start to
    // leave after the same delay.
    if (box) box->invokeAfter(ZemAppUI::ALERT_PANEL_READING_DELAY, [box] { box->Hide(); });
}

void LoginPanel::Close() {
    initialize = true;
    internetAvailable = false;
    Hide();
}

void LoginPanel::RecoverPassword() {
    // Must be false before the pop-out ends, or OnHide() would call EndStartUp() while the player
    // is still recovering the password.
    initialize = false;
    Hide();
    setActive(panelLogin, false);
    ZemAppUI* ui = ZemAppUI::Instance();
    if (ui && ui->resetPasswordPanel) ui->resetPasswordPanel->Show(kNextPanelDelay);
}

void LoginPanel::Register() {
    initialize = false;
    Hide();
    setActive(panelLogin, false);
    ZemAppUI* ui = ZemAppUI::Instance();
    if (ui && ui->registerPanel) ui->registerPanel->Show(kNextPanelDelay);
}

void LoginPanel::OnHide() {
    // False after RecoverPassword() or Register(): those have switched the content off themselves,
    // and the start-up stays open.
    if (!initialize) return;
    ZemAppUI::EndStartUp(internetAvailable);
    setActive(panelLogin, false);
}

}  // namespace Orvex::Framework::UI
