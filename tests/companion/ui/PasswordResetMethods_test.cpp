// The two ways of proving an account is one's own, and the new password, against the fake
// service.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "companion/ui/PasswordResetFixture.hpp"
#include "host/Log.hpp"

namespace companiontest {
namespace {

using T = PasswordResetTemplate;
using Options = std::vector<std::string>;

class PasswordResetMethodsTest : public PasswordResetFixture {};

TEST_F(PasswordResetMethodsTest, Method1OffersActiveQuestionsThenTheChosenOnesAnswers) {
    // kMethod1Start is built to tell positions apart: its middle question is out of use, so the
    // rows of the dropdown and the service's list do not match.
    reachMethod(kMethod1Start, method1());
    auto& question = *method1()->method1QuestionDropdown;
    auto& answer = *method1()->method1AnswerDropdown;
    auto& proceed = *method1()->method1QuestionContinueButton;
    EXPECT_EQ(question.options(), (Options{"Tu mascota", "Tu color"})) << "in service order, active only";
    EXPECT_TRUE(answer.options().empty()) << "filled only once a question is chosen";
    EXPECT_TRUE(headless->isTextVisible(resetText(PanelSheetKeys::kMethod1QuestionCaption)));
    EXPECT_TRUE(headless->isTextVisible(resetText(PanelSheetKeys::kMethod1AnswerCaption)));
    EXPECT_FALSE(headless->isTextVisible("Tu mascota")) << "nothing is chosen for the child";
    EXPECT_FALSE(proceed.isInteractable());

    // Row 1 is "Tu color", third in the service's list but second of the active ones. The answers
    // must come from n2, so "Rojo" and "Azul"; counting by the service's list would give "Lima"
    // from n3.
    ASSERT_TRUE(choose(T::kMethod1QuestionDropdown, 1));
    EXPECT_EQ(answer.options(), (Options{"Rojo", "Azul"})) << "from n2, active only";
    EXPECT_FALSE(proceed.isInteractable()) << "a question alone is not enough";
    headless->frame();
    EXPECT_TRUE(headless->isTextVisible(resetText(PanelSheetKeys::kMethod1AnswerCaption)));

    ASSERT_TRUE(choose(T::kMethod1AnswerDropdown, 1));
    EXPECT_TRUE(proceed.isInteractable());
    // Going back to the first question replaces the list with n1 and drops the answer already
    // chosen, so an answer to one question cannot be sent for another.
    ASSERT_TRUE(choose(T::kMethod1QuestionDropdown, 0));
    EXPECT_EQ(answer.options(), (Options{"Perro"}));
    EXPECT_FALSE(proceed.isInteractable()) << "another question asks for its own answer";

    ASSERT_TRUE(choose(T::kMethod1AnswerDropdown, 0));
    ASSERT_TRUE(click(T::kMethod1ContinueButton));
    ASSERT_TRUE(runUntil([&] { return !service.requestsTo(kEnd).empty(); }, 2.0f));
    // The question goes out as 1, not as its id 5, and the answer as its text "Perro", not as its
    // id 1.
    EXPECT_EQ(service.lastRequestTo(kEnd)->form,
              (testsupport::Fields{{"us", "luna"}, {"tq", "1"}, {"qs", "1"}, {"aw", "Perro"}}));
}

TEST_F(PasswordResetMethodsTest, Method2OffersEveryEntryAndSendsTheChosenIds) {
    reachMethod(kMethod2Start, method2());
    // "Pez", "Lunes" and "Mar" have status 0 and are still expected, unlike in method 1.
    const Options expected[] = {{"Gato", "Pez"}, {"Lunes", "Martes"}, {"Sol", "Luna", "Mar"}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(method2()->method2AnswerDropdowns[static_cast<std::size_t>(i)]->options(), expected[i]) << i;
    EXPECT_TRUE(headless->isTextVisible(resetText(PanelSheetKeys::kMethod2AnswerCaption)));

    auto& proceed = *method2()->method2QuestionContinueButton;
    // Picks just those three entries that are out of use. Their ids 12, 21 and 33 must reach the
    // form below, so neither rows nor texts are sent.
    const int picks[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        // Checked before each pick, so the button has to stay off with none, one and two lists
        // answered.
        EXPECT_FALSE(proceed.isInteractable()) << "before list " << i;
        ASSERT_TRUE(choose(method2Dropdown(i), picks[i]));
    }
    EXPECT_TRUE(proceed.isInteractable());
    ASSERT_TRUE(click(T::kMethod2ContinueButton));
    ASSERT_TRUE(runUntil([&] { return !service.requestsTo(kEnd).empty(); }, 2.0f));
    EXPECT_EQ(service.lastRequestTo(kEnd)->form,
              (testsupport::Fields{{"us", "luna"}, {"tq", "2"}, {"a1", "12"}, {"a2", "21"}, {"a3", "33"}}));
    ASSERT_TRUE(runUntil([&] { return isUp(newPassword()); }, 3.0f));
    EXPECT_TRUE(isGone(method2()));
    EXPECT_FALSE(method2()->panel2Method->activeSelf());
}

// A method's answer that does not verify the account: the error follows the progress box's
// pop-out, and the method panel then closes onto the find-user panel.
struct MethodRefusal {
    const char* name;
    // 1 or 2; the helpers below treat anything but 1 as method 2.
    int method;
    std::string answer;  // empty: no readable answer
    // Only a view, so the text behind it has to outlive the table; the key constants do.
    std::string_view shownKey;
};
void PrintTo(const MethodRefusal& c, std::ostream* out) { *out << c.name; }

class MethodRefusalTest : public PasswordResetFixture, public ::testing::WithParamInterface<MethodRefusal> {
protected:
    // The casts are needed because the two panel types have no common pointer type of their own
    // for the conditional operator.
    PanelBase* methodPanel() {
        return GetParam().method == 1 ? static_cast<PanelBase*>(method1()) : static_cast<PanelBase*>(method2());
    }
    host::Element* content() { return GetParam().method == 1 ? method1()->panel1Method : method2()->panel2Method; }
    // Picks the first row everywhere. Which one does not matter, since the service's answer is
    // fixed beforehand.
    void answerAndContinue() {
        if (GetParam().method == 1) {
            ASSERT_TRUE(choose(T::kMethod1QuestionDropdown, 0));
            ASSERT_TRUE(choose(T::kMethod1AnswerDropdown, 0));
            ASSERT_TRUE(click(T::kMethod1ContinueButton));
        } else {
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(choose(method2Dropdown(i), 0));
            ASSERT_TRUE(click(T::kMethod2ContinueButton));
        }
    }
};

TEST_P(MethodRefusalTest, ShowsTheErrorThenClosesOntoTheFindUserPanel) {
    const MethodRefusal& c = GetParam();
    if (c.answer.empty())
        service.answerNotJson(kEnd);
    else
        service.answerJson(kEnd, c.answer);
    reachMethod(c.method == 1 ? kMethod1Start : kMethod2Start, methodPanel());
    answerAndContinue();

    // Both conditions are needed: before the request goes out the box may still carry the type
    // left by the find-user step, and while the answer is pending it is Progress.
    ASSERT_TRUE(runUntil(
        [&] { return !service.requestsTo(kEnd).empty() && alert().curretAlertType != EAlertType::Progress; }, 3.0f));
    const double shownAt = now();
    // Method 1 drops its content at once, method 2 keeps it while it closes.
    EXPECT_EQ(content()->activeSelf(), c.method == 2);
    EXPECT_TRUE(runUntil([&] { return alertShows(EAlertType::Error, resetText(c.shownKey)); }, 1.0f));
    EXPECT_TRUE(isGone(newPassword()));

    const double closesAfter = c.method == 1 ? 2.0 : 2.5;
    // Some frames may have passed since shownAt, so the remainder is computed: with shownAt at
    // 10.0 and now at 10.5, method 1 advances 1.4 s and stops 0.1 s before the panel starts to
    // close.
    headless->advance(static_cast<float>(shownAt + closesAfter - 0.1 - now()));
    EXPECT_TRUE(methodPanel()->element().activeSelf()) << "still there while the error is read";
    ASSERT_TRUE(runUntil([&] { return isGone(methodPanel()) && isGone(&alert()); }, 2.0f));
    // With the half-second pop-out, method 1 is gone between 2.5 s and 2.8 s after the answer and
    // method 2 between 3.0 s and 3.3 s.
    EXPECT_GE(now() - shownAt, closesAfter + 0.5 - 1e-3) << "then its pop-out";
    EXPECT_LE(now() - shownAt, closesAfter + 0.5 + 0.3);
    headless->frame();
    EXPECT_TRUE(isUp(reset()));
    EXPECT_TRUE(headless->isVisible(T::kFindUserButton));
    EXPECT_TRUE(reset()->findUserButton->isInteractable()) << "ready for another try";
}

// Where no readable or usable answer comes, the player sees the text for a missing connection, not
// one from the service. The first column becomes the test's name, so it must be unique and plain
// letters and digits.
const MethodRefusal kMethodRefusals[] = {
    {"Method1WrongAnswer", 1, R"({"s":807,"m":"WRONG_ANSWER"})", ServiceMessageKeys::kWrongAnswer},
    {"Method2WrongAnswer", 2, R"({"s":807,"m":"WRONG_ANSWER"})", ServiceMessageKeys::kWrongAnswer},
    {"Method1NotReadable", 1, "", PanelSheetKeys::kErrorNoInternet},
    {"Method2NotReadable", 2, "", PanelSheetKeys::kErrorNoInternet},
    // Verified, yet no account to give a new password to.
    {"Method1NoAccount", 1, R"({"s":800,"m":"RECOVER_OK"})", PanelSheetKeys::kErrorNoInternet},
};

INSTANTIATE_TEST_SUITE_P(Answers, MethodRefusalTest, ::testing::ValuesIn(kMethodRefusals),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PasswordResetMethodsTest, AResetLeavesTheLoginPanelWithEmptyFieldsTwoSecondsAfterTheAnswer) {
    ZemApp::Instance()->debug = true;
    service.answerJson(kReset, R"({"s":900,"m":"PASSWORD_RESET_OK"})");
    auto* login = ui().loginPanel;
    // Filled beforehand so that the empty fields found after the reset show that they were
    // cleared.
    login->userNameField->setText("luna");
    login->passwordField->setText("olvidada");
    reachNewPassword();
    EXPECT_EQ(newPassword()->newPasswordField->text(), "");
    ASSERT_TRUE(type(T::kNewPasswordField, "Nube-3"));
    ASSERT_TRUE(type(T::kConfirmNewPasswordField, "Nube-3"));
    ASSERT_TRUE(click(T::kSavePasswordButton));

    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Success; }, 3.0f));
    const double answeredAt = now();
    EXPECT_TRUE(headless->isTextVisible(resetText(ServiceMessageKeys::kPasswordResetOk)));
    // Only the contents go at once; the new-password panel itself stays up behind the message, as
    // the checks 1.4 s later show.
    EXPECT_FALSE(newPassword()->panelPasswordNew->activeSelf());
    EXPECT_FALSE(reset()->panelPasswordReset->activeSelf());
    EXPECT_EQ(login->userNameField->text(), "");
    EXPECT_EQ(login->passwordField->text(), "");
    EXPECT_TRUE(host().log().contains("Password reset sucessful"));

    headless->advance(1.4f);
    EXPECT_TRUE(isUp(&alert())) << "the success is read first";
    EXPECT_TRUE(isUp(newPassword()));
    // The three go together, no sooner than 2 s after the answer. The login panel starts its own
    // half-second pop-in around then, so it is not up yet here and is fully up at about 2.5 s.
    ASSERT_TRUE(runUntil([&] { return isGone(newPassword()) && isGone(reset()) && isGone(&alert()); }, 1.0f));
    EXPECT_GE(now() - answeredAt, 2.0 - 1e-3);
    EXPECT_FALSE(isUp(login));
    ASSERT_TRUE(runUntil([&] { return isUp(login); }, 1.0f));
    EXPECT_GE(now() - answeredAt, 2.5 - 1e-3) << "pops in 2 s after the answer";
    EXPECT_LE(now() - answeredAt, 2.5 + 0.3);
    EXPECT_TRUE(login->panelLogin->activeSelf());
    EXPECT_EQ(login->userNameField->text(), "");
}

TEST_F(PasswordResetMethodsTest, ARefusedNewPasswordKeepsThePanelAndItsFields) {
    ZemApp::Instance()->debug = true;
    // The two fields differ, yet the press still sends them: the refusal comes from the service,
    // and the request count at the end includes this one.
    service.answerJson(kReset, R"({"s":902,"m":"NEW_PASSWORDS_DO_NOT_MATCH"})");
    reachNewPassword();
    ASSERT_TRUE(type(T::kNewPasswordField, "Nube-3"));
    ASSERT_TRUE(type(T::kConfirmNewPasswordField, "Nube-4"));
    ASSERT_TRUE(click(T::kSavePasswordButton));

    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Error; }, 3.0f));
    EXPECT_TRUE(host().log().contains("Password reset failed: NEW_PASSWORDS_DO_NOT_MATCH"));
    ASSERT_TRUE(runUntil(
        [&] { return alertShows(EAlertType::Error, resetText(ServiceMessageKeys::kNewPasswordsDoNotMatch)); }, 1.0f));
    ASSERT_TRUE(runUntil([&] { return isGone(&alert()); }, 3.0f));
    // Twice the length of a pop-out, so a panel that had begun to close with the message would be
    // gone by now.
    headless->advance(1.0f);
    EXPECT_TRUE(isUp(newPassword()));
    EXPECT_TRUE(newPassword()->panelPasswordNew->activeSelf());
    EXPECT_EQ(newPassword()->newPasswordField->text(), "Nube-3");
    EXPECT_EQ(newPassword()->confirmNewPasswordField->text(), "Nube-4");
    EXPECT_TRUE(isGone(ui().loginPanel));

    // Another try goes through.
    service.answerJson(kReset, R"({"s":900,"m":"PASSWORD_RESET_OK"})");
    // The fields are left as they were, still different; it is the new canned answer that lets
    // this second request through.
    ASSERT_TRUE(click(T::kSavePasswordButton));
    ASSERT_TRUE(runUntil([&] { return isUp(ui().loginPanel); }, 5.0f));
    EXPECT_EQ(service.requestsTo(kReset).size(), 2u);
}

}  // namespace
}  // namespace companiontest
