/*
 * Fills the question list from the recovery data, fills the answer list for the question chosen,
 * and sends the pair to the manager. SetData() has to run first, since SetMethod1Question() takes
 * its candidates from the stored `answers`. The reply finds the panel again through the element's
 * id: success hides the panel, while a refusal shows an error and then hides it too.
 */
#include "companion/ui/PasswordResetMethod1Panel.hpp"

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

// A value below 0 means no choice has been made; a missing dropdown counts the same.
bool chosen(const host::Dropdown* dropdown) { return dropdown && dropdown->value() >= 0; }

}  // namespace

void PasswordResetMethod1Panel::SetData(const ZemApp::RecoverProcessBeginData& recoverProcessData) {
    if (method1QuestionDropdown) {
        relocalizeCaption(*method1QuestionDropdown);
        method1QuestionDropdown->clearOptions();
        std::vector<std::string> questions;
        for (const auto& question : recoverProcessData.qs)
            if (isActiveStatus(question.status)) questions.push_back(question.question);
        method1QuestionDropdown->addOptions(questions);
    }
    ValidateData();
    answers = {recoverProcessData.n1, recoverProcessData.n2, recoverProcessData.n3, recoverProcessData.n4};
}

void PasswordResetMethod1Panel::SetMethod1Question(int index) {
    if (!method1AnswerDropdown) return;
    relocalizeCaption(*method1AnswerDropdown);
    // Answers of the previously chosen question must go even when the new index offers none: 4 or
    // -1 leaves the list empty.
    method1AnswerDropdown->clearOptions();
    // Only four questions come with answers; a later one offers none.
    if (index >= 0 && static_cast<std::size_t>(index) < answers.size()) {
        std::vector<std::string> offered;
        for (const auto& answer : answers[static_cast<std::size_t>(index)])
            if (isActiveStatus(answer.status)) offered.push_back(answer.answer);
        method1AnswerDropdown->addOptions(offered);
    }
    ValidateData();
}

void PasswordResetMethod1Panel::ValidateData() {
    if (method1QuestionContinueButton)
        method1QuestionContinueButton->setInteractable(chosen(method1QuestionDropdown) &&
                                                       chosen(method1AnswerDropdown));
}

void PasswordResetMethod1Panel::PasswordResetContinue() {
    ZemApp* manager = ZemApp::Instance();
    // The same test as the button's, so a call from elsewhere sends nothing without a full choice.
    if (!manager || !chosen(method1QuestionDropdown) || !chosen(method1AnswerDropdown)) return;
    showProgress(PanelSheetKeys::kPopupMessageVerifying);
    const auto& options = method1AnswerDropdown->options();
    const std::string answer = options[static_cast<std::size_t>(method1AnswerDropdown->value())];
    // List positions count from 0 and the question number sent counts from 1, so the first
    // position goes out as 1. The answer goes out as its text.
    manager->PasswordResetEndMethod1(userName(), method1QuestionDropdown->value() + 1, answer,
                                     [id = element().id()](std::optional<ZemApp::RecoverProcessEndData> end) {
                                         if (auto* panel = livePanel<PasswordResetMethod1Panel>(id))
                                             panel->PasswordResetEndMethod1Handler(std::move(end));
                                     });
}

void PasswordResetMethod1Panel::PasswordResetEndMethod1Handler(
    std::optional<ZemApp::RecoverProcessEndData> recoverProcessEndData) {
    std::string refusalKey;
    if (passVerifiedAccountOn(recoverProcessEndData, refusalKey)) {
        Hide();
    } else {
        startTask(ShowPasswordResetMethod1ErrorCoroutine(std::move(refusalKey)));
    }
    // Switched off on success and refusal alike; the panel's own element stays active until its
    // pop-out ends.
    setActive(panel1Method, false);
}

host::Task PasswordResetMethod1Panel::ShowPasswordResetMethod1ErrorCoroutine(std::string message) {
    co_await host::seconds(kPopDuration);  // the box's pop-out
    showError(message);
    // Counted from the refusal, Hide() comes after the box's pop-out plus the reading delay.
    invokeAfter(ZemAppUI::ALERT_PANEL_READING_DELAY, [this] { Hide(); });
}

}  // namespace Orvex::Framework::UI
