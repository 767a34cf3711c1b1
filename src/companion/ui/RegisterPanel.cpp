/*
 * Runs the registration form from the first check to the hand-over to the login panel. Field
 * handlers show an error where one applies and end in ValidateData, which alone decides whether
 * the register button can be pressed. The question list is asked for once at start, and its answer
 * fills the dropdown together with a table that maps options back to the service's positions.
 * Register sends the fields and puts up a progress message, which the answer's handler then
 * replaces in the same box. Both service answers find the panel again by its element id.
 */
#include "companion/ui/RegisterPanel.hpp"

#include <string_view>

#include "companion/localization/OrvexLanguage.hpp"
#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/protocol/WholeNumber.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/TermsAndPrivacyPanel.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Button.hpp"
#include "host/Dropdown.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/InputField.hpp"
#include "host/Log.hpp"
#include "host/Text.hpp"
#include "host/Toggle.hpp"

namespace Orvex::Framework::UI {

namespace {

using Localization::OrvexLanguage;
using Localization::PanelSheetKeys;
using Managers::ZemApp;

// Shown as it stands, not looked up in the register sheet, so it reads the same in every language.
constexpr std::string_view kRegisteringMessage = "Registrando...";
// Ages of three characters or more are refused, and so are these and below.
constexpr std::size_t kAgeMaxLength = 2;
// The bound itself is refused: 3 draws the range error and 4 passes. With the two-character limit,
// the highest age without an error is 99.
constexpr int kAgeTooYoung = 3;

std::string registerText(std::string_view key) { return OrvexLanguage::Get(key, PanelSheetKeys::kRegisterSheet); }

// A field that was never connected counts as empty, so the checks need no null tests of their own.
bool filled(const host::InputField* field) { return field && !field->text().empty(); }

// A finished message stays up for its reading time. A hide still pending from an earlier
// message would cut this one short, so it goes first; and a box already gone stays gone.
void hideAfterReading(AlertPanel& box) {
    box.cancelInvokes();
    box.invokeAfter(ZemAppUI::ALERT_PANEL_READING_DELAY, [&box] {
        if (box.element().activeSelf()) box.Hide();
    });
}

void showError(std::string_view key) {
    AlertPanel* box = ZemAppUI::MessageBox();
    if (!box) return;
    box->SetMessage(registerText(key), EAlertType::Error, false);
    box->Show(0);
    hideAfterReading(*box);
}

}  // namespace

// The four lists run in parallel: an index must mean the same question in each, and must match the
// service's order. Adding or moving a question in one language alone would show players a text
// that differs from the position sent.
RegisterPanel::RegisterPanel()
    : QuestionEn{"What is your mom's name?", "What is your dad's name?", "How would you name your pet?",
                 "What's the name of your school?"},
      QuestionEs{"¿Cual es el nombre de tu mamá?", "¿Cual es el nombre de tu papá?",
                 "¿Que nombre le pondrías a tu mascota?", "¿Cual es el nombre de tu escuela?"},
      QuestionFr{"Comment s'appelle ta maman?", "Comment s'appelle ton papa?",
                 "Comment appellerais-tu ton animal de compagnie?", "Quel est le nom de ton école?"},
      QuestionPt{"Qual é o nome da sua mãe?", "Qual é o nome da sua pai?",
                 "Que nome você daria ao seu animal de estimação?", "Qual é o nome da sua escola?"} {}

void RegisterPanel::OnStart() {
    ZemApp* manager = ZemApp::Instance();
    if (!manager) return;
    // The id is captured instead of this because the answer may come after the panel is gone;
    // livePanel then gives null and the answer is dropped.
    manager->GetSecurityQuestions([id = element().id()](ZemApp::SecurityCuestionData questions) {
        if (RegisterPanel* panel = livePanel<RegisterPanel>(id)) panel->GetSecurityQuestionsHandler(questions);
    });
}

void RegisterPanel::OnShow() {
    // Close, ShowPrivacyPolicy and an accepted registration switch the content off, so it must be
    // switched on again at each showing.
    setActive(panelRegister, true);
    ValidateData();
}

void RegisterPanel::ValidateUser(const std::string& /*s*/) { ValidateData(); }

// Compares the fields themselves rather than the text passed in. Both must be filled, so two empty
// fields don't count as equal.
void RegisterPanel::ValidatePassword(const std::string& /*s*/) {
    if (filled(userNameField) && filled(passwordField) && userNameField->text() == passwordField->text())
        showError(PanelSheetKeys::kErrorSameNamePassword);
    ValidateData();
}

void RegisterPanel::ValidatePasswordConfirmation(const std::string& /*s*/) {
    if (filled(passwordField) && filled(confirmPasswordField) && passwordField->text() != confirmPasswordField->text())
        if (AlertPanel* box = ZemAppUI::MessageBox()) hideAfterReading(*box);
    ValidateData();
}

// An empty age is left without an error, since the button is already off for it. The tests run
// from general to narrow and the first that fails picks the message: "abc" is no whole number,
// "100" is too long, "3" is too low, and "12" passes them all.
void RegisterPanel::ValidateAge(const std::string& /*s*/) {
    const std::string age = ageField ? ageField->text() : std::string();
    if (!age.empty()) {
        const std::optional<int> years = Utils::ReadWholeNumber(age);
        if (!years)
            showError(PanelSheetKeys::kErrorValidIntAge);
        else if (age.size() > kAgeMaxLength)
            showError(PanelSheetKeys::kErrorLengthAge);
        else if (*years <= kAgeTooYoung)
            showError(PanelSheetKeys::kErrorRangeAge);
    }
    ValidateData();
}

void RegisterPanel::ValidatePasswordRecoveryAnswer(const std::string& /*s*/) { ValidateData(); }

void RegisterPanel::SetPasswordRecoveryQuestion(int index) {
    host().log().info("indexQuestion: " + std::to_string(index));
    ValidateData();
}

void RegisterPanel::AcceptProvacyPolicy(bool /*accepted*/) { ValidateData(); }

// Tests presence, not content: texts must be non-empty, a question chosen and the notice accepted.
// A negative dropdown value counts as no choice, and a missing widget makes the form incomplete.
void RegisterPanel::ValidateData() {
    if (!registerButton) return;
    const bool complete = filled(userNameField) && filled(passwordField) && filled(confirmPasswordField) &&
                          filled(ageField) && filled(recoverPasswordAnswerField) && recoverPasswordQuestionDropdown &&
                          recoverPasswordQuestionDropdown->value() >= 0 && privacyPolicyToggle &&
                          privacyPolicyToggle->isOn();
    registerButton->setInteractable(complete);
}

// Options are not the service's positions, because entries not in use are left out. If the table
// holds 2 and 3, option 0 sends 2.
int RegisterPanel::questionIndex() const {
    const int value = recoverPasswordQuestionDropdown ? recoverPasswordQuestionDropdown->value() : 0;
    if (value >= 0 && static_cast<std::size_t>(value) < questionPositions_.size())
        return questionPositions_[static_cast<std::size_t>(value)];
    // Used while the table has no entry for the value, as before the list has arrived: option 0
    // then sends 1, the same counting from 1 as in the table.
    return value + 1;
}

// Sends the fields as typed, with a missing one as empty text; comparing the two passwords is not
// done here.
void RegisterPanel::Register() {
    ZemApp* manager = ZemApp::Instance();
    if (!manager) return;
    auto textOf = [](const host::InputField* field) { return field ? field->text() : std::string(); };
    manager->UserRegistration(textOf(userNameField), textOf(passwordField), textOf(confirmPasswordField),
                              questionIndex(), textOf(recoverPasswordAnswerField), textOf(ageField),
                              privacyPolicyToggle && privacyPolicyToggle->isOn(),
                              [id = element().id()](std::optional<ZemApp::UserRegistrationData> answer) {
                                  if (RegisterPanel* panel = livePanel<RegisterPanel>(id))
                                      panel->GetUserRegistrationHandler(std::move(answer));
                              });
    if (AlertPanel* box = ZemAppUI::MessageBox()) {
        // A field check's hide must not take the box away while the service is asked.
        box->cancelInvokes();
        box->SetMessage(std::string(kRegisteringMessage), EAlertType::Progress, false);
        box->Show(0);
    }
}

// Turns the service's answer into a message and, if it was accepted, into the return to login. The
// service's own message is used as a key into the register sheet; no answer at all reads as no
// internet.
void RegisterPanel::GetUserRegistrationHandler(std::optional<ZemApp::UserRegistrationData> userRegistrationData) {
    AlertPanel* box = ZemAppUI::MessageBox();
    const bool accepted =
        userRegistrationData && userRegistrationData->s == static_cast<int>(ZemApp::EUserRegistrationResult::Ok);
    const std::string message = registerText(userRegistrationData ? std::string_view(userRegistrationData->m)
                                                                  : PanelSheetKeys::kErrorNoInternet);
    if (box) {
        // The box isn't shown again, as Register already opened it; only its message and type
        // change.
        box->SetMessage(message, accepted ? EAlertType::Success : EAlertType::Error, true);
        hideAfterReading(*box);
    }
    if (!accepted) return;  // the form keeps what was typed, for another try

    // The form's content goes at once, while the panel's hide and the login panel's appearance
    // wait for the same delay, so the result can be read first.
    invokeAfter(ZemAppUI::ALERT_PANEL_READING_DELAY, [this] { Hide(); });
    setActive(panelRegister, false);
    ZemAppUI* ui = ZemAppUI::Instance();
    if (LoginPanel* login = ui ? ui->loginPanel : nullptr) {
        login->Show(ZemAppUI::ALERT_PANEL_READING_DELAY);
        // The new player signs in with the account just made, typed afresh.
        if (login->userNameField) login->userNameField->setText({});
        if (login->passwordField) login->passwordField->setText({});
    }
}

// Fills the dropdown with the questions in use, in the service's order. Options and positions are
// cleared and filled together, because questionIndex relies on their indexes matching. With
// statuses 1, 0, 1 the options are the first and third built-in texts and the positions are 1 and
// 3.
void RegisterPanel::GetSecurityQuestionsHandler(const ZemApp::SecurityCuestionData& securityQuestionData) {
    if (!recoverPasswordQuestionDropdown) return;
    recoverPasswordQuestionDropdown->clearOptions();
    questionPositions_.clear();
    const std::vector<std::string>& builtIn = questionsForLabel();
    std::vector<std::string> options;
    const auto& offered = securityQuestionData.cat_question;
    for (std::size_t i = 0; i < offered.size(); ++i) {
        // A position past the built-in texts has nothing to show the player, so it is not offered.
        if (Utils::ReadWholeNumber(offered[i].status) != 1 || i >= builtIn.size()) continue;
        options.push_back(builtIn[i]);
        questionPositions_.push_back(static_cast<int>(i) + 1);
    }
    recoverPasswordQuestionDropdown->addOptions(options);
    // Replacing the options can change the selected value, so the button's state is worked out
    // again.
    ValidateData();
}

// The label is expected to hold the word for "password", and that word is matched exactly, accents
// and capitals included. Other text, or no label, gives English, so a changed translation in the
// sheet must be changed here too.
const std::vector<std::string>& RegisterPanel::questionsForLabel() const {
    const host::Text* label = languajePanel ? languajePanel->getInChildren<host::Text>(true) : nullptr;
    const std::string language = label ? label->text() : std::string();
    if (language == "Contraseña") return QuestionEs;
    if (language == "Mot de passe") return QuestionFr;
    if (language == "Senha") return QuestionPt;
    return QuestionEn;
}

// Prepares the terms panel before it is shown: its content on, the terms text visible and the
// privacy text hidden, whichever of them was left open last time.
void RegisterPanel::ShowPrivacyPolicy() {
    Hide();
    setActive(panelRegister, false);
    setActive(panelpt, true);
    setActive(scrollPanelTerms, true);
    setActive(scrollPanelPrivacy, false);
    ZemAppUI* ui = ZemAppUI::Instance();
    if (TermsAndPrivacyPanel* terms = ui ? ui->privacyPolicyPanel : nullptr) terms->Show(kNextPanelDelay);
}

// Leaves the typed fields alone; they are cleared neither here nor in OnShow.
void RegisterPanel::Close() {
    Hide();
    setActive(panelRegister, false);
    ZemAppUI* ui = ZemAppUI::Instance();
    if (LoginPanel* login = ui ? ui->loginPanel : nullptr) login->Show(kNextPanelDelay);
}

}  // namespace Orvex::Framework::UI
