/*
 * Offers three answer lists and sends the ids of the three chosen entries to the manager.
 * `answers` ties the two steps together: SetData() stores the entries and shows their texts, and
 * PasswordResetContinue() turns dropdown positions back into ids. A verified account hides the
 * panel at once; a refusal shows an error and hides it after the reading time.
 */
#include "companion/ui/PasswordResetMethod2Panel.hpp"

#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/ui/RecoverySteps.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Button.hpp"
#include "host/Dropdown.hpp"

namespace Orvex::Framework::UI {

using Localization::PanelSheetKeys;
using Managers::ZemApp;
using namespace RecoverySteps;

namespace {

// The method panel closes this long after the error shows: the error's reading time and the
// box's pop-out.
constexpr float kErrorToClose = ZemAppUI::ALERT_PANEL_READING_DELAY + PanelBase::kPopDuration;

}  // namespace

// SetData() doesn't set the button. PasswordResetPanel calls it right after a delayed Show(), so
// the lists are filled by the time this runs.
void PasswordResetMethod2Panel::OnShow() { ValidateUserData(); }

void PasswordResetMethod2Panel::SetData(const ZemApp::RecoverProcessBeginData& recoverProcessData) {
    answers = {recoverProcessData.a1, recoverProcessData.a2, recoverProcessData.a3};
    for (std::size_t i = 0; i < kLists; ++i) {
        host::Dropdown* dropdown = method2AnswerDropdowns[i];
        if (!dropdown) continue;
        relocalizeCaption(*dropdown);
        dropdown->clearOptions();
        // Every entry: the wrong ones are what make the right one a proof.
        std::vector<std::string> offered;
        // Order and count must match `answers[i]`, because the dropdown's position is later used
        // as an index into it.
        for (const auto& answer : answers[i]) offered.push_back(answer.answer);
        dropdown->addOptions(offered);
    }
}

void PasswordResetMethod2Panel::ValidateUserData() {
    bool complete = true;
    // A missing dropdown counts as no choice and keeps the button off.
    for (const host::Dropdown* dropdown : method2AnswerDropdowns)
        complete = complete && dropdown && dropdown->value() != -1;
    if (method2QuestionContinueButton) method2QuestionContinueButton->setInteractable(complete);
}

void PasswordResetMethod2Panel::PasswordResetContinue() {
    ZemApp* manager = ZemApp::Instance();
    if (!manager) return;
    std::array<std::string, kLists> ids;
    for (std::size_t i = 0; i < kLists; ++i) {
        const host::Dropdown* dropdown = method2AnswerDropdowns[i];
        // Leaves before anything is sent if one list has no valid choice; the upper bound guards
        // the index below.
        if (!dropdown || dropdown->value() < 0 || static_cast<std::size_t>(dropdown->value()) >= answers[i].size())
            return;
        // Position 2 in the first list, for example, gives the id of answers[0][2].
        ids[i] = answers[i][static_cast<std::size_t>(dropdown->value())].id;
    }
    showProgress(PanelSheetKeys::kPopupMessageVerifying);
    manager->PasswordResetEndMethod2(userName(), ids[0], ids[1], ids[2],
                                     [id = element().id()](std::optional<ZemApp::RecoverProcessEndData> end) {
                                         if (auto* panel = livePanel<PasswordResetMethod2Panel>(id))
                                             panel->PasswordResetEndMethod2Handler(std::move(end));
                                     });
}

void PasswordResetMethod2Panel::PasswordResetEndMethod2Handler(
    std::optional<ZemApp::RecoverProcessEndData> recoverProcessEndData) {
    std::string refusalKey;
    if (passVerifiedAccountOn(recoverProcessEndData, refusalKey)) {
        Hide();
        setActive(panel2Method, false);
    } else {
        startTask(ShowPasswordResetMethod2ErrorCoroutine(std::move(refusalKey)));  // the content stays
    }
}

host::Task PasswordResetMethod2Panel::ShowPasswordResetMethod2ErrorCoroutine(std::string message) {
    co_await host::seconds(kPopDuration);  // the box's pop-out
    showError(message);
    // Counted from the refusal, the panel starts to close after 0.5 s, the reading delay and
    // another 0.5 s.
    co_await host::seconds(kErrorToClose);
    Hide();
}

}  // namespace Orvex::Framework::UI
