// The registration panel on the companion template, reached from the login panel, against the
// fake service.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/TemplateParts.hpp"
#include "companion/ui/TermsAndPrivacyPanel.hpp"
#include "host/Button.hpp"
#include "host/Dropdown.hpp"
#include "host/InputField.hpp"
#include "host/Platform.hpp"
#include "host/Text.hpp"
#include "host/Toggle.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::Localization::ServiceMessageKeys;
using Orvex::Framework::UI::RegisterPanel;
using Orvex::Framework::UI::RegisterTemplate;

// Exercises the registration form from the login panel to the request it sends, with the fake
// service supplying both the security questions and the reply to the registration. The fixture's
// helpers start the panels, open the form, fill it and read the message box, and the tests build
// on them. Answers, locale and platform kind have to be set before the panels start, because the
// questions are requested on the first frame. Some tests type and click to cover the moment at
// which a check speaks, while others set fields and call the validators directly to run through
// many values quickly.
constexpr const char* kRegister = "/user/register";
constexpr const char* kQuestions = "/catalog/question";

// Reports a failure when the sheet has no text, so that a check cannot pass by comparing one
// missing text with another. The empty case is tested first because front() needs at least one
// character.
std::string registerText(std::string_view key) {
    const std::string text = OrvexLanguage::Get(key, PanelSheetKeys::kRegisterSheet);
    EXPECT_FALSE(text.empty() || text.front() == '!') << "no text for " << key;
    return text;
}

class RegisterPanelTest : public CompanionPanelFixture {
protected:
    // Puts the service in place but starts no panels, which leaves each test free to prepare
    // answers, locale or platform first.
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        service.useAsService();
    }

    // The companion's panels with the login panel up; the registration panel has asked for the
    // questions on its first frame.
    void startAtLogin() {
        startPanelsOnly();
        ui().loginPanel->Show(0);
        // Waits for the questions as well as the panel, since a form opened without them could not
        // be completed. A test whose service offers no questions cannot use this helper, as the
        // wait would run out.
        ASSERT_TRUE(runUntil(
            [&] {
                return isUp(ui().loginPanel) && registration()->recoverPasswordQuestionDropdown->options().size() > 0;
            },
            3.0f));
    }
    void openRegistration() {
        // A failed ASSERT in a helper returns from that helper alone, so the steps below still run
        // and may add failures of their own. The first one reported is the one to read.
        startAtLogin();
        ASSERT_TRUE(click(ZemAppTemplate::kRegisterButton));
        ASSERT_TRUE(runUntil([&] { return isUp(registration()); }, 2.0f));
    }

    RegisterPanel* registration() { return ui().registerPanel; }
    // A field of the last registration sent; empty when there is none.
    std::string sentField(const std::string& name) {
        // The local copy keeps the request alive during the loop. A field sent empty and a field
        // not sent both give an empty string, so compare the whole form where that difference
        // matters.
        const auto sent = service.lastRequestTo(kRegister);
        if (sent)
            for (const auto& [key, value] : sent->form)
                if (key == name) return value;
        return {};
    }
    bool registerButtonTakesPresses() { return registration()->registerButton->isInteractable(); }
    // A key missing from the sheet would show as !KEY!.
    void expectEveryTextFound() {
        for (const auto& text : headless->visibleTexts()) EXPECT_NE(text.front(), '!') << text;
    }
    // The labels are stored by alert type, so the enum's value is the index. Reordering one
    // without the other would make the checks read the wrong label.
    host::Text& errorLabel() { return *alert().labels[static_cast<std::size_t>(EAlertType::Error)]; }
    // The message box put away at once, between cases that each look for a message.
    void clearAlert() {
        // Pending work is stopped before the box is hidden, otherwise a hide scheduled in one case
        // could close the message of the next. The text is emptied so that an old message cannot
        // match.
        alert().stopAllTasks();
        alert().cancelInvokes();
        alert().element().setActive(false);
        errorLabel().setText({});
    }
    // Reads the box as it stands, without waiting for it to be fully up as alertShows does. The
    // type alone would prove nothing, because clearAlert does not reset it.
    bool errorShown(const std::string& message) {
        return alert().element().activeSelf() && alert().curretAlertType == EAlertType::Error &&
               errorLabel().text() == message;
    }

    // Everything a child fills in, by typing and clicking; the age last, finished with Enter.
    void fillForm(const std::string& user, const std::string& password, const std::string& confirmation,
                  const std::string& age) {
        // Expects an empty form: typing adds to what a field holds, and the consent click would
        // switch off a toggle that is already on.
        ASSERT_TRUE(type(RegisterTemplate::kUserNameField, user));
        ASSERT_TRUE(type(RegisterTemplate::kPasswordField, password));
        ASSERT_TRUE(type(RegisterTemplate::kConfirmPasswordField, confirmation));
        // The first click opens the list and the second picks its first option, which exists only
        // once the questions have arrived.
        ASSERT_TRUE(click(RegisterTemplate::kQuestionDropdown));
        ASSERT_TRUE(click("Item 0"));
        ASSERT_TRUE(type(RegisterTemplate::kAnswerField, "Rufus"));
        ASSERT_TRUE(click(RegisterTemplate::kPrivacyToggle));
        ASSERT_TRUE(type(RegisterTemplate::kAgeField, age));
        // Enter ends the edit, which is when the age is checked. Without it the field would still
        // be in use when the test goes on.
        headless->pressKey(host::Key::Enter);
    }
};

TEST_F(RegisterPanelTest, TheRegisterButtonWaitsForEveryFieldTheQuestionAndTheConsent) {
    openRegistration();
    EXPECT_FALSE(registerButtonTakesPresses()) << "checked when the panel shows";
    EXPECT_EQ(registration()->recoverPasswordQuestionDropdown->value(), -1) << "no question chosen yet";

    auto* r = registration();
    // Restores every field before each gap, so that the one left out is the sole reason for the
    // button to stay grey.
    const auto fillAll = [&] {
        r->userNameField->setText("luna");
        r->passwordField->setText("Tulipan-8");
        r->confirmPasswordField->setText("Tulipan-8");
        r->recoverPasswordAnswerField->setText("Rufus");
        r->ageField->setText("9");
        r->recoverPasswordQuestionDropdown->setValue(0);
        r->privacyPolicyToggle->setIsOn(true);
    };
    fillAll();
    EXPECT_TRUE(registerButtonTakesPresses());

    // Each edit is the notification the widget gives when a child changes it.
    const std::vector<std::pair<const char*, std::function<void()>>> gaps = {
        {"user name", [&] { r->userNameField->setText({}); }},
        {"password", [&] { r->passwordField->setText({}); }},
        {"confirmation", [&] { r->confirmPasswordField->setText({}); }},
        {"answer", [&] { r->recoverPasswordAnswerField->setText({}); }},
        {"age", [&] { r->ageField->setText({}); }},
        {"consent", [&] { r->privacyPolicyToggle->setIsOn(false); }},
    };
    for (const auto& [what, leaveOut] : gaps) {
        fillAll();
        leaveOut();
        EXPECT_FALSE(registerButtonTakesPresses()) << what;
    }
    fillAll();
    // Emptying the list is not an edit by the child, so the check is asked for by hand instead of
    // relying on a notification.
    r->recoverPasswordQuestionDropdown->clearOptions();
    r->ValidateData();
    EXPECT_FALSE(registerButtonTakesPresses()) << "no question";
}

// Covers the comparison twice over, first by calling the check directly for a table of pairs and
// then by typing, to see when it speaks.
TEST_F(RegisterPanelTest, APasswordEqualToTheNameWarnsEachTimeItIsCheckedAndLetterCaseCounts) {
    openRegistration();
    const std::string sameName = registerText(PanelSheetKeys::kErrorSameNamePassword);
    struct Case {
        const char* user;
        const char* password;
        bool warns;
    };
    // The match is exact: "Luna" and "lunas" both pass beside "luna". Two empty fields are equal
    // but stay silent, and the accented pairs show that the rule holds beyond plain ASCII letters.
    const Case cases[] = {{"luna", "luna", true}, {"luna", "Luna", false},  {"luna", "lunas", false},
                          {"", "", false},        {"Ñandú", "Ñandú", true}, {"ÑANDÚ", "Ñandú", false}};
    // Each pair runs twice, so a check that warned the first time and then kept quiet would fail.
    for (const Case& c : cases)
        for (int time = 0; time < 2; ++time) {
            clearAlert();
            // The name goes in first because the password is compared with whatever the name field
            // holds at that moment.
            registration()->userNameField->setText(c.user);
            registration()->passwordField->setText(c.password);
            registration()->ValidatePassword(c.password);
            EXPECT_EQ(errorShown(sameName), c.warns) << c.user << " / " << c.password << " #" << time;
        }

    // By typing: the check speaks when the child finishes the password, not on every letter.
    clearAlert();
    // The last pair of the table is still in the fields, and typing would add "sol" to it.
    registration()->userNameField->setText("");
    registration()->passwordField->setText("");
    ASSERT_TRUE(type(RegisterTemplate::kUserNameField, "sol"));
    ASSERT_TRUE(type(RegisterTemplate::kPasswordField, "sol"));
    EXPECT_FALSE(alert().element().activeSelf()) << "still typing";
    headless->pressKey(host::Key::Enter);
    // The message is set as soon as the edit ends, while the next line allows up to a second for
    // the box to be fully up.
    EXPECT_TRUE(errorShown(sameName));
    ASSERT_TRUE(runUntil([&] { return alertShows(EAlertType::Error, sameName); }, 1.0f));
    ASSERT_TRUE(runUntil([&] { return isGone(&alert()); }, 3.0f)) << "hidden after the reading delay";
}

// The rows fix the order of the checks. "99999999999" is far too long yet gets the whole-number
// message, so that check comes before the length. "099" would be 99 by value but has three
// characters, so the length comes before the range. "0", "3" and "-1" pass both and fail on the
// range.
TEST_F(RegisterPanelTest, TheAgeAcceptsFourToNinetyNineWithOneMessageAtMost) {
    openRegistration();
    struct Case {
        const char* age;
        std::string_view error;  // empty: no message
    };
    // clang-format off
    const Case cases[] = {
        {"3", PanelSheetKeys::kErrorRangeAge},      {"4", {}},
        {"99", {}},                                 {"100", PanelSheetKeys::kErrorLengthAge},
        {"ab", PanelSheetKeys::kErrorValidIntAge},  {"", {}},
        {"0", PanelSheetKeys::kErrorRangeAge},      {"-1", PanelSheetKeys::kErrorRangeAge},
        {"099", PanelSheetKeys::kErrorLengthAge},   {"9a", PanelSheetKeys::kErrorValidIntAge},
        {"99999999999", PanelSheetKeys::kErrorValidIntAge},  // past 32 bits
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts each row with the box put away, so that an active box afterwards can only come
        // from this row's age.
        clearAlert();
        registration()->ageField->setText(c.age);
        registration()->ValidateAge(c.age);
        if (c.error.empty())
            EXPECT_FALSE(alert().element().activeSelf()) << "'" << c.age << "'";
        else
            EXPECT_TRUE(errorShown(registerText(c.error))) << "'" << c.age << "': " << errorLabel().text();
    }
    EXPECT_FALSE(registerButtonTakesPresses()) << "an empty age keeps the form incomplete";

    // Typed, the check waits for the end of the field: "1" on the way to "12" says nothing.
    clearAlert();
    // The table's last age is still in the field and has to go before typing starts.
    registration()->ageField->setText("");
    ASSERT_TRUE(type(RegisterTemplate::kAgeField, "1"));
    EXPECT_FALSE(alert().element().activeSelf());
    // Continues the same entry, so the field holds "12" when Enter ends the edit.
    ASSERT_TRUE(type(RegisterTemplate::kAgeField, "2"));
    headless->pressKey(host::Key::Enter);
    EXPECT_FALSE(alert().element().activeSelf()) << "12 is fine";
    EXPECT_EQ(registration()->ageField->text(), "12");
}

TEST_F(RegisterPanelTest, ARegistrationTheServiceTakesReturnsToAnEmptyLoginPanelTwoSecondsLater) {
    startAtLogin();
    // What a player had typed before choosing to register.
    ASSERT_TRUE(type(ZemAppTemplate::kUserNameField, "someone"));
    ASSERT_TRUE(type(ZemAppTemplate::kPasswordField, "old"));
    ASSERT_TRUE(click(ZemAppTemplate::kRegisterButton));
    ASSERT_TRUE(runUntil([&] { return isUp(registration()); }, 2.0f));
    EXPECT_TRUE(isGone(ui().loginPanel));
    EXPECT_FALSE(ui().loginPanel->initialize) << "leaving for registration hands nothing over";

    // The answer is held so that the progress text can be seen. It has to be released below or the
    // success message would not come.
    service.hold(kRegister);
    fillForm("luna", "Tulipan-8", "Tulipan-8", "9");
    EXPECT_TRUE(registerButtonTakesPresses());
    ASSERT_TRUE(click(RegisterTemplate::kCreateAccountButton));
    ASSERT_TRUE(runUntil([&] { return service.waitUntilHeld(kRegister, std::chrono::milliseconds(0)); }, 2.0f));
    ASSERT_TRUE(runUntil([&] { return alertShows(EAlertType::Progress, "Registrando..."); }, 1.0f));
    service.release(kRegister);

    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Success; }, 3.0f));
    // The moment of the answer, taken when the box turns to success. The two-second delay is
    // measured from here and not from the click.
    const double answeredAt = host().time().time();
    EXPECT_TRUE(headless->isTextVisible(registerText(ServiceMessageKeys::kRegisterOk)));
    EXPECT_FALSE(registration()->panelRegister->activeSelf()) << "the form goes at once";
    // The old entries are cleared while the login panel is still hidden, so the player does not
    // see them vanish.
    EXPECT_EQ(ui().loginPanel->userNameField->text(), "");
    EXPECT_EQ(ui().loginPanel->passwordField->text(), "");

    // At 1.9 s the login panel must still be away. Together with the limit of the next wait, that
    // places its return between 2.0 s and about 2.9 s after the answer.
    headless->advance(1.9f);
    EXPECT_TRUE(isUp(&alert())) << "the message stays readable";
    EXPECT_FALSE(isUp(ui().loginPanel));
    ASSERT_TRUE(runUntil([&] { return isUp(ui().loginPanel); }, 1.0f));
    EXPECT_GE(host().time().time() - answeredAt, 2.0 - 1e-3);
    ASSERT_TRUE(runUntil([&] { return isGone(registration()) && isGone(&alert()); }, 1.0f));
    headless->frame();  // the login's widgets come back once the box has gone
    EXPECT_TRUE(ui().loginPanel->panelLogin->activeSelf());
    EXPECT_TRUE(headless->isVisible(std::string(ZemAppTemplate::kUserNameField)));
    EXPECT_FALSE(ui().loginPanel->loginButton->isInteractable()) << "both fields are empty";

    const auto sent = service.lastRequestTo(kRegister);
    // The request is optional, and reading its form without this check would be undefined when
    // nothing was sent.
    ASSERT_TRUE(sent);
    // The first option, index 0 in the dropdown, is sent as "1", and the consent travels as the
    // word "True". The order of the fields is part of the comparison as written here.
    EXPECT_EQ(sent->form, (testsupport::Fields{{"us", "luna"},
                                               {"psa", "Tulipan-8"},
                                               {"psb", "Tulipan-8"},
                                               {"qs", "1"},
                                               {"aw", "Rufus"},
                                               {"ed", "9"},
                                               {"pp", "True"}}));
    EXPECT_FALSE(ZemApp::currentGameSesion) << "the player still has to sign in";
}

// The service's refusal, or no readable answer: the child reads why and the form stays.
struct Refusal {
    const char* name;
    const char* json;  // null: the connection drops
    // The text expected in the box, looked up through registerText, so a key without a text fails
    // the test too.
    std::string_view messageKey;
};

// Deriving from the other fixture brings its helpers along but does not run its tests again for
// each refusal.
class RegisterRefusedTest : public RegisterPanelTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RegisterRefusedTest, ShowsWhyAndKeepsTheForm) {
    const Refusal& refusal = GetParam();
    // The reply is arranged before the form opens, so it is in place whenever the request goes
    // out.
    if (refusal.json)
        service.answerJson(kRegister, refusal.json);
    else
        service.dropConnection(kRegister);
    openRegistration();
    fillForm("luna", "Tulipan-8", "Tulipan-8", "9");
    ASSERT_TRUE(click(RegisterTemplate::kCreateAccountButton));
    // One limit serves all rows, so it has to leave room for the dropped connection as well as for
    // the plain refusals.
    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Error; }, 6.0f));
    EXPECT_TRUE(headless->isTextVisible(registerText(refusal.messageKey)));

    ASSERT_TRUE(runUntil([&] { return isGone(&alert()); }, 3.0f));
    EXPECT_TRUE(isUp(registration()));
    EXPECT_TRUE(registration()->panelRegister->activeSelf());
    EXPECT_FALSE(ui().loginPanel->element().activeSelf());
    // The password and the consent are checked along with the name, because a child who only has
    // to change one entry should not have to fill in the rest again.
    EXPECT_EQ(registration()->userNameField->text(), "luna");
    EXPECT_EQ(registration()->passwordField->text(), "Tulipan-8");
    EXPECT_EQ(registration()->ageField->text(), "9");
    EXPECT_TRUE(registration()->privacyPolicyToggle->isOn());
    EXPECT_TRUE(registerButtonTakesPresses()) << "ready for another try";
}

// The row names become test suffixes, which GoogleTest limits to unique names without spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, RegisterRefusedTest,
                         ::testing::Values(Refusal{"NameTaken", R"({"s":301,"m":"USER_ALREADY_EXISTS"})",
                                                   ServiceMessageKeys::kUserAlreadyExists},
                                           Refusal{"CapturingError", R"({"s":304,"m":"REGISTER_CAPTURING_ERROR"})",
                                                   ServiceMessageKeys::kRegisterCapturingError},
                                           Refusal{"NoAnswer", nullptr, PanelSheetKeys::kErrorNoInternet}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A check's pending hide (here the confirmation's, run as the child leaves the field for the
// button) must not take the box away while the service is still being asked.
TEST_F(RegisterPanelTest, TheProgressMessageStaysUntilTheAnswerWhateverAFieldCheckScheduled) {
    service.answerJson(kRegister, R"({"s":302,"m":"PASSWORDS_DO_NOT_MATCH"})");
    // The answer must stay out for longer than the field check's hide, so it is held until the
    // wait below is over.
    service.hold(kRegister);
    openRegistration();
    fillForm("luna", "Tulipan-8", "Tulipan-8", "9");
    // The text is added to the confirmation, giving "Tulipan-8x" against "Tulipan-8".
    ASSERT_TRUE(type(RegisterTemplate::kConfirmPasswordField, "x"));  // now they differ
    ASSERT_TRUE(click(RegisterTemplate::kCreateAccountButton));       // ends the edit first
    ASSERT_TRUE(runUntil([&] { return service.waitUntilHeld(kRegister, std::chrono::milliseconds(0)); }, 2.0f));
    // This wait has to outlast the hide that the field check scheduled. Made shorter, the test
    // would pass without showing anything.
    headless->advance(2.6f);
    EXPECT_TRUE(alertShows(EAlertType::Progress, "Registrando..."));
    service.release(kRegister);
    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Error; }, 3.0f));
    EXPECT_TRUE(alertShows(EAlertType::Error, registerText(ServiceMessageKeys::kPasswordsDoNotMatch)));
}

TEST_F(RegisterPanelTest, BackReturnsToTheLoginPanelAndTheTermsComeAndGoWithTheFormKept) {
    openRegistration();
    // Checked here for the form and again once the terms are up, since each look covers only the
    // texts visible at that moment.
    expectEveryTextFound();
    // Serves as a marker: the same name must still be there after the visit to the terms.
    ASSERT_TRUE(type(RegisterTemplate::kUserNameField, "luna"));

    ASSERT_TRUE(click(RegisterTemplate::kPrivacyLinkButton));
    auto* terms = ui().privacyPolicyPanel;
    ASSERT_TRUE(runUntil([&] { return isUp(terms); }, 2.0f));
    expectEveryTextFound();
    EXPECT_TRUE(isGone(registration()));
    EXPECT_FALSE(registration()->panelRegister->activeSelf());
    EXPECT_TRUE(registration()->panelpt->activeSelf());
    // The scroll area is checked through its parents as well, because an active element under a
    // hidden parent would not be seen. The privacy text beside it must be off by its own flag.
    EXPECT_TRUE(registration()->scrollPanelTerms->activeInHierarchy());
    EXPECT_FALSE(registration()->scrollPanelPrivacy->activeSelf());

    ASSERT_TRUE(click(RegisterTemplate::kTermsCloseButton));
    ASSERT_TRUE(runUntil([&] { return isUp(registration()); }, 2.0f));
    EXPECT_TRUE(isGone(terms));
    EXPECT_FALSE(terms->panelTP->activeSelf());
    EXPECT_TRUE(registration()->panelRegister->activeSelf());
    EXPECT_EQ(registration()->userNameField->text(), "luna");

    ASSERT_TRUE(click(RegisterTemplate::kRegisterCloseButton));
    ASSERT_TRUE(runUntil([&] { return isUp(ui().loginPanel); }, 2.0f));
    EXPECT_TRUE(isGone(registration()));
    EXPECT_FALSE(registration()->panelRegister->activeSelf());
    EXPECT_TRUE(ui().loginPanel->panelLogin->activeSelf());
    EXPECT_FALSE(ZemApp::currentGameSesion) << "nothing handed over on the way";
    // Leaving by the close button must not send the half-filled form.
    EXPECT_TRUE(service.requestsTo(kRegister).empty());
}

// The label's text, in the device's language, picks the built-in questions; the service's own
// texts are not shown, and only its active questions are offered, in its order.
struct QuestionLanguage {
    // Also gives the test its suffix by its first two letters, so two rows cannot share a
    // language.
    const char* locale;
    // The complete list in the order shown, so an extra, missing or moved question fails the
    // comparison.
    std::vector<std::string> options;
};

class RegisterQuestionsTest : public RegisterPanelTest, public ::testing::WithParamInterface<QuestionLanguage> {};

TEST_P(RegisterQuestionsTest, OffersTheActiveQuestionsInTheLabelsLanguage) {
    // Has to come before the panels start, because the label's text decides the language of the
    // questions.
    host().platform().setLocaleName(GetParam().locale);
    // Five entries leave three options, those with ids 1, 3 and 4. Entry 2 is inactive, entry 4
    // counts as active despite the space in its status, and entry 5 is not offered although it is
    // active.
    service.answerJson(kQuestions, R"({"s":400,"m":"CATALOG_OK","cat_question":[
        {"id":"1","question":"Mamá","status":"1"},{"id":"2","question":"Papá","status":"0"},
        {"id":"3","question":"Mascota","status":"1"},{"id":"4","question":"Escuela","status":" 1"},
        {"id":"5","question":"Ciudad","status":"1"}]})");
    openRegistration();
    const auto& dropdown = *registration()->recoverPasswordQuestionDropdown;
    EXPECT_EQ(dropdown.options(), GetParam().options);

    // The second option is the service's third question: that position is what is sent.
    fillForm("luna", "Tulipan-8", "Tulipan-8", "9");
    // fillForm has already picked the first option, so the list is opened again to change the
    // choice to the second.
    ASSERT_TRUE(click(RegisterTemplate::kQuestionDropdown));
    ASSERT_TRUE(click("Item 1"));
    EXPECT_EQ(dropdown.value(), 1);
    EXPECT_TRUE(headless->isTextVisible(GetParam().options[1])) << "the choice shows in place of the prompt";
    EXPECT_FALSE(headless->isTextVisible(registerText(PanelSheetKeys::kSecurityQuestionCaption)));
    // The log has the dropdown's own index, counted from 0 over the options offered, which differs
    // from the number sent to the service.
    EXPECT_TRUE(host().log().contains("indexQuestion: 1"));
    ASSERT_TRUE(click(RegisterTemplate::kCreateAccountButton));
    ASSERT_TRUE(runUntil([&] { return service.lastRequestTo(kRegister).has_value(); }, 3.0f));
    // Index 1 is sent as "3" because the inactive second entry is skipped in the list but still
    // counts in the numbering. Sending the index plus one would give "2", the wrong question.
    EXPECT_EQ(sentField("qs"), "3");
}

// The German row expects the English questions, which covers a language without built-in texts of
// its own. The suffix is cut to two letters because the dot and hyphen of a locale name are not
// allowed in a test name.
INSTANTIATE_TEST_SUITE_P(
    Languages, RegisterQuestionsTest,
    ::testing::Values(QuestionLanguage{"pt_BR.UTF-8",
                                       {"Qual é o nome da sua mãe?", "Que nome você daria ao seu animal de estimação?",
                                        "Qual é o nome da sua escola?"}},
                      QuestionLanguage{"es_MX.UTF-8",
                                       {"¿Cual es el nombre de tu mamá?", "¿Que nombre le pondrías a tu mascota?",
                                        "¿Cual es el nombre de tu escuela?"}},
                      QuestionLanguage{
                          "fr_FR.UTF-8",
                          {"Comment s'appelle ta maman?", "Comment appellerais-tu ton animal de compagnie?",
                           "Quel est le nom de ton école?"}},
                      QuestionLanguage{"de_DE.UTF-8",
                                       {"What is your mom's name?", "How would you name your pet?",
                                        "What's the name of your school?"}}),
    [](const auto& tp) { return std::string(tp.param.locale).substr(0, 2); });

TEST_F(RegisterPanelTest, WithoutAQuestionListTheChoiceStaysEmpty) {
    service.answerJson(kQuestions, R"({"s":401,"m":"CATALOG_INCOMPLETE_URL"})");
    // Starts the panels directly, as startAtLogin would wait for options that do not come.
    startPanelsOnly();
    headless->advance(1.0f);
    ASSERT_EQ(service.requestsTo(kQuestions).size(), 1u) << "asked once, on the first frame";
    EXPECT_TRUE(registration()->recoverPasswordQuestionDropdown->options().empty());
    EXPECT_EQ(registration()->recoverPasswordQuestionDropdown->value(), -1);
    // Showing the panel is a separate step from its first frame, so the count must still be one a
    // second later.
    registration()->Show(0);
    headless->advance(1.0f);
    EXPECT_EQ(service.requestsTo(kQuestions).size(), 1u) << "not again when it shows";
}

TEST_F(RegisterPanelTest, OnAnIPhoneTheAnswerTakesTheAgesPlaceAndTheAgeSentIsZero) {
    // The platform is set before the panels start, so that the form is laid out for it from the
    // beginning.
    host().platform().setKind(host::PlatformKind::IPhone);
    openRegistration();
    const auto& age = *registration()->ageField;
    const auto& answer = registration()->recoverPasswordAnswerField->element();
    EXPECT_FALSE(age.element().activeSelf());
    EXPECT_EQ(age.text(), "0");
    const host::Rect area = registration()->panelRegister->localRect();
    const host::Rect placed = answer.localRect();
    // The field's rectangle is relative to its own origin, so its local position is added to bring
    // the right edge into the panel's coordinates. For a panel from -400 with a width of 800, that
    // edge has to lie at 380.
    EXPECT_FLOAT_EQ(answer.localPosition().x + placed.x + placed.w, area.x + area.w - 20);
    // The right-hand side is the distance between the left edges of the two fields. An answer
    // wider than that reaches past the point where the age begins.
    EXPECT_GT(answer.size().x, age.element().worldRect().x - answer.worldRect().x) << "over the age's place";

    // The steps are written out because fillForm would also type into the age field, which is
    // hidden here.
    ASSERT_TRUE(type(RegisterTemplate::kUserNameField, "luna"));
    ASSERT_TRUE(type(RegisterTemplate::kPasswordField, "Tulipan-8"));
    ASSERT_TRUE(type(RegisterTemplate::kConfirmPasswordField, "Tulipan-8"));
    ASSERT_TRUE(click(RegisterTemplate::kQuestionDropdown));
    ASSERT_TRUE(click("Item 0"));
    ASSERT_TRUE(type(RegisterTemplate::kAnswerField, "Rufus"));
    ASSERT_TRUE(click(RegisterTemplate::kPrivacyToggle));
    ASSERT_TRUE(click(RegisterTemplate::kCreateAccountButton));
    ASSERT_TRUE(runUntil([&] { return service.lastRequestTo(kRegister).has_value(); }, 3.0f));
    // A typed "0" would be refused by the age check, yet here it is the value the panel fills in
    // itself, and it must not hold the registration back.
    EXPECT_EQ(sentField("ed"), "0");
}

TEST_F(RegisterPanelTest, ElsewhereTheAgeFieldStays) {
    host().platform().setKind(host::PlatformKind::Android);
    openRegistration();
    EXPECT_TRUE(registration()->ageField->element().activeSelf());
    EXPECT_EQ(registration()->ageField->text(), "");
    // With the age in its place the answer keeps this width, the counterpart to the widened field
    // on the iPhone.
    EXPECT_FLOAT_EQ(registration()->recoverPasswordAnswerField->element().size().x, 380);
}

}  // namespace
}  // namespace companiontest
