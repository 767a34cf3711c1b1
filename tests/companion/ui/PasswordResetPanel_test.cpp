// The first step of password recovery, its answers, and the whole way from the login panel
// and back, against the fake service.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "companion/ui/PasswordResetFixture.hpp"

namespace companiontest {
namespace {

using T = PasswordResetTemplate;

// Drives the recovery panels as a player would, by typing and clicking, and then looks at the
// panels, the message box and the forms the fake service received. A test sets the service's
// answer first, opens the find-user panel, sends a name and lets runUntil move time on until the
// expected state is reached or the limit passes. The refused and unusable answers share one
// parameterised test, fed by a table of answers and the text each must show. The last test starts
// at the login panel instead and follows one user through every step, so the later steps depend on
// what the earlier ones left behind.
class PasswordResetPanelTest : public PasswordResetFixture {};

TEST_F(PasswordResetPanelTest, FindsTheUserOnlyWithANameAndShowsTheSearch) {
    // The text goes in before the panel opens, so an empty field afterwards proves that showing it
    // clears what was there.
    reset()->userNameField->setText("old");
    openFindUser();
    EXPECT_EQ(reset()->userNameField->text(), "") << "emptied when shown";
    EXPECT_FALSE(reset()->findUserButton->isInteractable());
    EXPECT_TRUE(headless->isTextVisible(resetText(PanelSheetKeys::kPasswordResetTitle)));

    // The click has to land on the greyed button, and the half second gives a wrongly sent request
    // time to arrive before the list is checked.
    ASSERT_TRUE(click(T::kFindUserButton));
    headless->advance(0.5f);
    EXPECT_TRUE(service.requestsTo(kBegin).empty()) << "a press on the greyed button sends nothing";

    // Holding the answer keeps the progress box up long enough to be examined. It has to be set
    // before the name is sent.
    service.hold(kBegin);
    ASSERT_TRUE(type(T::kResetUserNameField, "l"));
    EXPECT_TRUE(reset()->findUserButton->isInteractable()) << "one character is enough";
    // Typing adds to what the field holds, so "l" followed by "una" reaches the service as "luna".
    findUser("una");
    // A wait of zero milliseconds makes this a poll, which leaves it to runUntil to move the
    // frames on.
    ASSERT_TRUE(runUntil([&] { return service.waitUntilHeld(kBegin, std::chrono::milliseconds(0)); }, 2.0f));
    headless->advance(0.6f);
    EXPECT_TRUE(alertShows(EAlertType::Progress, resetText(PanelSheetKeys::kPopupMessageFindUser)));
    EXPECT_EQ(service.lastRequestTo(kBegin)->form, (testsupport::Fields{{"us", "luna"}}));
    service.release(kBegin);
    ASSERT_TRUE(runUntil([&] { return isUp(method1()); }, 3.0f)) << "the canned answer asks for method 1";
}

// Refusals of the first step, and answers that cannot be used: the message shows on the box
// that is up, and the panel stays for another try.
struct StartRefusal {
    // Ends up as the test's suffix, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    std::string answer;  // empty: no readable answer
    std::string_view shownKey;
};
// GoogleTest finds this by its argument's namespace and prints the row's name in failures instead
// of the raw bytes of the struct.
void PrintTo(const StartRefusal& c, std::ostream* out) { *out << c.name; }

class StartRefusalTest : public PasswordResetFixture, public ::testing::WithParamInterface<StartRefusal> {};

TEST_P(StartRefusalTest, ShowsTheErrorAndKeepsTheFindUserPanel) {
    const StartRefusal& c = GetParam();
    if (c.answer.empty())
        service.answerNotJson(kBegin);
    else
        service.answerJson(kBegin, c.answer);
    openFindUser();
    findUser("nadie");

    // The type changes before the text has to be readable, so the clock is read here and the text
    // gets up to a second more.
    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Error; }, 3.0f));
    const double shownAt = now();
    EXPECT_TRUE(runUntil([&] { return alertShows(EAlertType::Error, resetText(c.shownKey)); }, 1.0f));
    // Moves to 1.9 s after the error began, whatever the wait above used up: if the text took 0.3
    // s, this advances 1.6 s.
    headless->advance(static_cast<float>(shownAt + 1.9 - now()));
    EXPECT_TRUE(isUp(&alert())) << "readable for 2 s";
    ASSERT_TRUE(runUntil([&] { return isGone(&alert()); }, 1.0f));
    // With the limit above, the box has to leave between 2.5 s and about 2.9 s after the error.
    // The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(now() - shownAt, 2.5 - 1e-3);
    headless->frame();

    EXPECT_TRUE(isUp(reset()));
    EXPECT_TRUE(isGone(method1()));
    EXPECT_TRUE(isGone(method2()));
    EXPECT_EQ(reset()->userNameField->text(), "nadie");
    EXPECT_TRUE(headless->isVisible(T::kFindUserButton)) << "its widgets are back once the box is gone";
    EXPECT_TRUE(reset()->findUserButton->isInteractable());
}

// The first two rows are refusals by status. The next two carry the accepted status 800 but lack a
// list their method needs, qs for tq 1 and a2 for tq 2, and both must end in the same error text.
const StartRefusal kStartRefusals[] = {
    {"UnknownUser", R"({"s":806,"m":"USER_NOT_FOUND"})", ServiceMessageKeys::kUserNotFound},
    {"NoMethodChosen", R"({"s":804,"m":"RECOVER_NO_TYPE_QUESTION"})", ServiceMessageKeys::kRecoverNoTypeQuestion},
    {"Method1WithoutQuestions",
     R"({"s":800,"m":"RECOVER_OK","tq":1,"qs":[],"n1":[{"id":"1","answer":"Rojo","status":"1"}]})",
     PanelSheetKeys::kError806},
    {"Method2WithoutSecondList",
     R"({"s":800,"m":"RECOVER_OK","tq":2,"a1":[{"id":"1","answer":"Gato","status":"1"}],"a2":[],)"
     R"("a3":[{"id":"3","answer":"Sol","status":"1"}]})",
     PanelSheetKeys::kError806},
    {"NotReadable", "", PanelSheetKeys::kErrorNoInternet},
};

INSTANTIATE_TEST_SUITE_P(Answers, StartRefusalTest, ::testing::ValuesIn(kStartRefusals),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PasswordResetPanelTest, AMethodTheClientDoesNotKnowOpensNoPanel) {
    // The status and the question list are usable here, so the unknown tq of 3 is what keeps the
    // panels shut.
    service.answerJson(kBegin, R"({"s":800,"m":"RECOVER_OK","tq":3,"qs":[{"id":"1","question":"Q","status":"1"}]})");
    openFindUser();
    findUser("luna");
    // Both conditions are needed, because the box is also gone before the request has been sent.
    ASSERT_TRUE(runUntil([&] { return !service.requestsTo(kBegin).empty() && isGone(&alert()); }, 3.0f));
    headless->advance(1.0f);
    EXPECT_TRUE(isGone(method1()));
    EXPECT_TRUE(isGone(method2()));
    EXPECT_TRUE(isUp(reset()));
}

TEST_F(PasswordResetPanelTest, CloseGoesBackToTheLoginPanel) {
    openFindUser();
    ASSERT_TRUE(click(T::kResetCloseButton));
    EXPECT_FALSE(reset()->panelPasswordReset->activeSelf()) << "its content goes at once";
    ASSERT_TRUE(runUntil([&] { return isUp(ui().loginPanel); }, 2.0f));
    EXPECT_TRUE(isGone(reset()));
    EXPECT_TRUE(ui().loginPanel->panelLogin->activeSelf());
}

// Forgot password, method 1, new password, and back to login, by clicks and typed text.
TEST_F(PasswordResetPanelTest, WholeWayFromTheLoginPanelAndBack) {
    service.answerJson(kBegin, kMethod1Start);
    service.answerJson(kReset, R"({"s":900,"m":"PASSWORD_RESET_OK"})");
    auto* login = ui().loginPanel;
    login->Show(0);
    ASSERT_TRUE(runUntil([&] { return isUp(login); }, 1.0f));
    // These entries are here to be found missing at the end, when the login panel must come back
    // with both fields empty.
    ASSERT_TRUE(type(ZemAppTemplate::kUserNameField, "luna"));
    ASSERT_TRUE(type(ZemAppTemplate::kPasswordField, "olvidada"));

    BehaviourAlertPanel& g = guard();
    auto shown = [](std::initializer_list<host::Element*> widgets) {
        for (const host::Element* w : widgets)
            if (!w->activeSelf()) return false;
        return true;
    };
    // This is not the opposite of shown: with three of four widgets active both return false, so a
    // half-hidden group fails either check.
    auto hidden = [](std::initializer_list<host::Element*> widgets) {
        for (const host::Element* w : widgets)
            if (w->activeSelf()) return false;
        return true;
    };
    // The braces make an initializer_list of pointers, read from the guard at this moment, so the
    // panels must already be built.
    const auto recoveryWidgets = {g.titlePR, g.closePR, g.userNamePR, g.continuePR};
    const auto method1Widgets = {g.titlePM1, g.questionDropdownPM1, g.answerDropdownPM1, g.continuePM1};

    ASSERT_TRUE(click(ZemAppTemplate::kForgotPasswordButton));
    EXPECT_FALSE(login->panelLogin->activeSelf());
    ASSERT_TRUE(runUntil([&] { return isUp(reset()); }, 2.0f));
    EXPECT_TRUE(isGone(login));
    EXPECT_FALSE(login->initialize) << "its pop-out handed nothing over";
    EXPECT_FALSE(ZemApp::currentGameSesion);
    EXPECT_TRUE(shown(recoveryWidgets));

    findUser("luna");
    // One frame lets the guard react to the box before the widgets are checked.
    headless->frame();
    EXPECT_TRUE(hidden(recoveryWidgets)) << "under the message box";
    ASSERT_TRUE(runUntil([&] { return isUp(method1()) && isGone(&alert()); }, 3.0f));
    headless->frame();
    EXPECT_TRUE(hidden(recoveryWidgets)) << "under the method panel";
    EXPECT_TRUE(shown(method1Widgets));

    // Index 1 is the second entry of each list. In the request checked at the end, these choices
    // appear as qs "2" and aw "Azul".
    ASSERT_TRUE(choose(T::kMethod1QuestionDropdown, 1));
    ASSERT_TRUE(choose(T::kMethod1AnswerDropdown, 1));
    EXPECT_TRUE(headless->isTextVisible("Tu color"));
    EXPECT_TRUE(headless->isTextVisible("Azul"));
    ASSERT_TRUE(click(T::kMethod1ContinueButton));
    headless->frame();
    EXPECT_TRUE(hidden(method1Widgets)) << "under the message box";

    ASSERT_TRUE(runUntil([&] { return isUp(newPassword()) && isGone(&alert()); }, 3.0f));
    headless->frame();
    EXPECT_TRUE(isGone(method1()));
    EXPECT_TRUE(isUp(reset())) << "still under the new password";
    EXPECT_TRUE(hidden(recoveryWidgets)) << "under the new-password panel";
    // The id is kept in a static member, and the reset request must carry the same value as pi.
    EXPECT_EQ(PasswordResetPanel::userID, testsupport::FakeZemService::kPlayerId);

    ASSERT_TRUE(type(PasswordResetTemplate::kNewPasswordField, "Girasol-7"));
    ASSERT_TRUE(type(PasswordResetTemplate::kConfirmNewPasswordField, "Girasol-7"));
    ASSERT_TRUE(click(PasswordResetTemplate::kSavePasswordButton));
    ASSERT_TRUE(runUntil([&] { return isUp(login) && isGone(reset()); }, 5.0f));
    headless->frame();
    EXPECT_TRUE(isGone(newPassword()));
    EXPECT_TRUE(isGone(&alert()));
    EXPECT_EQ(login->userNameField->text(), "");
    EXPECT_EQ(login->passwordField->text(), "");
    EXPECT_TRUE(shown({g.userNameLogin, g.passwordLogin, g.loginButton}));
    EXPECT_FALSE(login->loginButton->isInteractable());

    EXPECT_EQ(service.lastRequestTo(kEnd)->form,
              (testsupport::Fields{{"us", "luna"}, {"tq", "1"}, {"qs", "2"}, {"aw", "Azul"}}));
    EXPECT_EQ(service.lastRequestTo(kReset)->form,
              (testsupport::Fields{
                  {"pi", testsupport::FakeZemService::kPlayerId}, {"psa", "Girasol-7"}, {"psb", "Girasol-7"}}));
    EXPECT_FALSE(ZemApp::currentGameSesion) << "the start-up waits for a login";
}

}  // namespace
}  // namespace companiontest
