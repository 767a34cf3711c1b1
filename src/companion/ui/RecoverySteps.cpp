/*
 * Carries the steps that the recovery panels have in common: localized messages in the shared
 * message box, and the move from a verified account to the new-password panel. The box and the
 * panels are looked up through ZemAppUI at each call and null is tolerated, so without a box the
 * messages are skipped. The verified account's id travels through the static
 * PasswordResetPanel::userID.
 */
#include "companion/ui/RecoverySteps.hpp"

#include "companion/localization/OrvexLanguage.hpp"
#include "companion/localization/OrvexLocalize.hpp"
#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/protocol/WholeNumber.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/PasswordResetNewPasswordPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Dropdown.hpp"
#include "host/Element.hpp"

namespace Orvex::Framework::UI::RecoverySteps {

using Localization::OrvexLanguage;
using Localization::PanelSheetKeys;
using Managers::ZemApp;

std::string text(std::string_view key) { return OrvexLanguage::Get(key, PanelSheetKeys::kPasswordResetSheet); }

void showProgress(std::string_view key) {
    if (AlertPanel* alert = ZemAppUI::MessageBox()) {
        alert->SetMessage(text(key), EAlertType::Progress, false);
        alert->Show(0);
    }
}

void showError(std::string_view key) {
    if (AlertPanel* alert = ZemAppUI::MessageBox()) {
        alert->SetMessage(text(key), EAlertType::Error, false);
        alert->Show(0);
        hideAfter(*alert, ZemAppUI::ALERT_PANEL_READING_DELAY);
    }
}

// The timer is set on the box itself and keeps a reference to it. Hides already pending are not
// cancelled here.
void hideAfter(AlertPanel& alert, float delay) {
    alert.invokeAfter(delay, [&alert] { alert.Hide(); });
}

// A dropdown without a placeholder shows its prompt in the caption text, so that is the fallback;
// an element without a localizer is left alone.
void relocalizeCaption(host::Dropdown& dropdown) {
    host::Element* prompt = dropdown.placeholder() ? dropdown.placeholder() : dropdown.captionText();
    if (auto* localize = prompt ? prompt->get<Localization::OrvexLocalize>() : nullptr) localize->Localize();
}

// A status that can't be read as a number gives an empty optional, which never equals 1, so it
// counts as not in use.
bool isActiveStatus(std::string_view status) { return Utils::ReadWholeNumber(status) == 1; }

// A refusal from the service passes its own message key on; no answer, or an Ok without player
// data, gives the no-internet key. On success refusalKey is left untouched.
bool passVerifiedAccountOn(const std::optional<ZemApp::RecoverProcessEndData>& answer, std::string& refusalKey) {
    if (AlertPanel* alert = ZemAppUI::MessageBox()) alert->Hide();
    const bool ok = answer && answer->s == static_cast<int>(ZemApp::ERecoverProcessResult::Ok);
    if (!ok || !answer->player_data) {
        // A verification that names no account is as good as no answer: there is nobody to reset.
        refusalKey = answer && !ok ? answer->m : std::string(PanelSheetKeys::kErrorNoInternet);
        return false;
    }
    // Stored before the next panel is shown, so the id is in place once that step opens. The true
    // returned below speaks of the verification, even if there was no panel to show.
    PasswordResetPanel::userID = answer->player_data->id;
    ZemAppUI* ui = ZemAppUI::Instance();
    PasswordResetPanel* findUser = ui ? ui->resetPasswordPanel : nullptr;
    if (findUser && findUser->newPasswordPanel) findUser->newPasswordPanel->Show(PanelBase::kNextPanelDelay);
    return true;
}

std::string userName() {
    ZemAppUI* ui = ZemAppUI::Instance();
    return ui && ui->resetPasswordPanel ? ui->resetPasswordPanel->userName() : std::string{};
}

}  // namespace Orvex::Framework::UI::RecoverySteps
