// Which input widgets of the login and recovery panels show, for every state of the message
// box and the panels, after one frame.

#include <gtest/gtest.h>

#include <string>

#include "companion/support/CompanionState.hpp"
#include "companion/ui/BehaviourAlertPanel.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using Orvex::Framework::UI::BehaviourAlertPanel;

struct Panels {
    // Whether each panel is up when the frame starts; alert is the message box. newPassword has no
    // counterpart in Shown, because that panel gets no widgets here and matters only for its
    // effect on the recovery widgets.
    bool alert, login, recovery, method1, newPassword;
};
struct Shown {
    bool login, recovery, method1;
};
struct Case {
    const char* what;
    Panels panels;
    // Both hold the widgets' own active flags, not whether the widgets can be seen, so a widget
    // may count as active while its panel is down. In AlertOverRecoveryAndMethod1 the login
    // widgets start true and must stay true although the login panel is inactive.
    Shown before, after;  // whether each panel's widgets are active
};

class BehaviourAlertPanelTest : public testsupport::CompanionTest, public ::testing::WithParamInterface<Case> {
protected:
    host::headless::HeadlessHost headless;
    host::Element* make(const char* name, host::Element* parent = nullptr) {
        return &headless.host().createElement(name, parent);
    }
};

// Each case wires a fresh guard, forces the starting flags, runs a single frame and compares. The
// result has to be there after that one frame, so a change that settles over several frames would
// fail here.
TEST_P(BehaviourAlertPanelTest, ShowsOnlyTheWidgetsThatBelongOnScreen) {
    const Case& c = GetParam();
    auto& guard = make("Canvas")->add<BehaviourAlertPanel>();
    guard.alertPanel = make("Alert");
    guard.loginPanel = make("Login");
    guard.passwordResetPanel = make("Recovery");
    guard.PM1 = make("Method 1");
    guard.PNewPassword = make("New Password");
    // User, Title and Continue recur as names under different parents. The guard is given
    // pointers, so the repeated names don't matter to it.
    guard.userNameLogin = make("User", guard.loginPanel);
    guard.passwordLogin = make("Password", guard.loginPanel);
    guard.loginButton = make("Login Button", guard.loginPanel);
    guard.titlePR = make("Title", guard.passwordResetPanel);
    guard.closePR = make("Close", guard.passwordResetPanel);
    guard.userNamePR = make("User", guard.passwordResetPanel);
    guard.continuePR = make("Continue", guard.passwordResetPanel);
    guard.titlePM1 = make("Title", guard.PM1);
    guard.questionDropdownPM1 = make("Question", guard.PM1);
    guard.answerDropdownPM1 = make("Answer", guard.PM1);
    guard.continuePM1 = make("Continue", guard.PM1);

    // These lists copy the pointers held in the fields at this moment, so they must come after the
    // assignments above.
    const auto login = {guard.userNameLogin, guard.passwordLogin, guard.loginButton};
    const auto recovery = {guard.titlePR, guard.closePR, guard.userNamePR, guard.continuePR};
    const auto method1 = {guard.titlePM1, guard.questionDropdownPM1, guard.answerDropdownPM1, guard.continuePM1};
    // Where a case expects a change, the widgets start in the opposite state, so a guard that did
    // nothing would fail. LoginAlone, for example, starts its login widgets at false and expects
    // true.
    for (auto* w : login) w->setActive(c.before.login);
    for (auto* w : recovery) w->setActive(c.before.recovery);
    for (auto* w : method1) w->setActive(c.before.method1);
    guard.alertPanel->setActive(c.panels.alert);
    guard.loginPanel->setActive(c.panels.login);
    guard.passwordResetPanel->setActive(c.panels.recovery);
    guard.PM1->setActive(c.panels.method1);
    guard.PNewPassword->setActive(c.panels.newPassword);

    headless.frame();
    // The prefix tells apart widgets that share a name, such as User in the login and recovery
    // panels.
    for (auto* w : login) EXPECT_EQ(w->activeSelf(), c.after.login) << "login " << w->name();
    for (auto* w : recovery) EXPECT_EQ(w->activeSelf(), c.after.recovery) << "recovery " << w->name();
    for (auto* w : method1) EXPECT_EQ(w->activeSelf(), c.after.method1) << "method 1 " << w->name();
}

// Widgets of a panel that is not up are left as they were.
INSTANTIATE_TEST_SUITE_P(
    States, BehaviourAlertPanelTest,
    ::testing::Values(
        Case{"AlertOverLogin", {true, true, false, false, false}, {true, true, true}, {false, true, true}},
        Case{"AlertOverRecoveryAndMethod1", {true, false, true, true, false}, {true, true, true}, {true, false, false}},
        Case{"LoginAlone", {false, true, false, false, false}, {false, false, false}, {true, false, false}},
        Case{"RecoveryAlone", {false, false, true, false, false}, {false, false, false}, {false, true, false}},
        Case{"RecoveryUnderMethod1", {false, false, true, true, false}, {false, true, false}, {false, false, true}},
        Case{
            "RecoveryUnderNewPassword", {false, false, true, false, true}, {false, true, false}, {false, false, false}},
        Case{"NothingUp", {false, false, false, false, false}, {false, true, false}, {false, true, false}}),
    [](const auto& tp) { return std::string(tp.param.what); });

}  // namespace
