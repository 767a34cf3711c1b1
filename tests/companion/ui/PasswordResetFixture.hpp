#pragma once
// The password-recovery panels on the companion template, against the fake service: the
// find-user panel shown, and ways to reach each later step by the player's own clicks.

#include <string>
#include <string_view>

#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/ui/BehaviourAlertPanel.hpp"
#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/ui/PasswordResetMethod1Panel.hpp"
#include "companion/ui/PasswordResetMethod2Panel.hpp"
#include "companion/ui/PasswordResetNewPasswordPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/PasswordResetTemplate.hpp"
#include "host/Button.hpp"
#include "host/Dropdown.hpp"
#include "host/InputField.hpp"

namespace companiontest {

using Orvex::Framework::Localization::ServiceMessageKeys;
using Orvex::Framework::UI::BehaviourAlertPanel;
using Orvex::Framework::UI::PasswordResetMethod1Panel;
using Orvex::Framework::UI::PasswordResetMethod2Panel;
using Orvex::Framework::UI::PasswordResetNewPasswordPanel;
using Orvex::Framework::UI::PasswordResetPanel;
using Orvex::Framework::UI::PasswordResetTemplate;

inline constexpr const char* kBegin = "/user/recover/begin";
inline constexpr const char* kEnd = "/user/recover/end";
inline constexpr const char* kReset = "/user/reset";

// Method 1 with three questions, the middle one out of use; the second question offered is
// thus the service's third, and its answers come from n2 ("Verde" out of use).
inline constexpr const char* kMethod1Start =
    R"({"s":800,"m":"RECOVER_OK","tq":1,)"
    R"("qs":[{"id":"5","question":"Tu mascota","status":"1"},{"id":"6","question":"Tu ciudad","status":"0"},)"
    R"({"id":"7","question":"Tu color","status":"1"}],)"
    R"("n1":[{"id":"1","answer":"Perro","status":"1"}],)"
    R"("n2":[{"id":"2","answer":"Rojo","status":"1"},{"id":"3","answer":"Verde","status":"0"},{"id":"4","answer":"Azul","status":"1"}],)"
    R"("n3":[{"id":"9","answer":"Lima","status":"1"}],"n4":[],"a1":[],"a2":[],"a3":[]})";

// Method 2: every list holds entries out of use, which are offered all the same.
inline constexpr const char* kMethod2Start =
    R"({"s":800,"m":"RECOVER_OK","tq":2,"qs":[],"n1":[],"n2":[],"n3":[],"n4":[],)"
    R"("a1":[{"id":"11","answer":"Gato","status":"1"},{"id":"12","answer":"Pez","status":"0"}],)"
    R"("a2":[{"id":"21","answer":"Lunes","status":"0"},{"id":"22","answer":"Martes","status":"1"}],)"
    R"("a3":[{"id":"31","answer":"Sol","status":"1"},{"id":"32","answer":"Luna","status":"1"},{"id":"33","answer":"Mar","status":"0"}]})";

// The text of a key of the recovery sheet, which must exist.
inline std::string resetText(std::string_view key) {
    const std::string text = OrvexLanguage::Get(key, PanelSheetKeys::kPasswordResetSheet);
    EXPECT_FALSE(text.empty() || text.front() == '!') << "no text for " << key;
    return text;
}

inline std::string method2Dropdown(int i) {
    return std::string(PasswordResetTemplate::kMethod2AnswerDropdown) + std::to_string(i + 1);
}

class PasswordResetFixture : public CompanionPanelFixture {
protected:
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        service.useAsService();
        startPanelsOnly();
    }

    PasswordResetPanel* reset() { return ui().resetPasswordPanel; }
    PasswordResetMethod1Panel* method1() { return reset()->method1Panel; }
    PasswordResetMethod2Panel* method2() { return reset()->method2Panel; }
    PasswordResetNewPasswordPanel* newPassword() { return reset()->newPasswordPanel; }
    BehaviourAlertPanel& guard() { return *ui().element().get<BehaviourAlertPanel>(); }
    double now() { return host().time().time(); }

    void openFindUser() {
        reset()->Show(0);
        ASSERT_TRUE(runUntil([&] { return isUp(reset()); }, 1.0f));
    }
    void findUser(std::string_view name) {
        ASSERT_TRUE(type(PasswordResetTemplate::kResetUserNameField, name));
        ASSERT_TRUE(click(PasswordResetTemplate::kFindUserButton));
    }
    // Opens the list and clicks its row.
    bool choose(std::string_view dropdown, int index) {
        return click(dropdown) && click("Item " + std::to_string(index));
    }
    // From the find-user panel to the method panel the start answer asks for.
    void reachMethod(const char* startAnswer, PanelBase* method) {
        service.answerJson(kBegin, startAnswer);
        openFindUser();
        findUser("luna");
        ASSERT_TRUE(runUntil([&] { return isUp(method) && isGone(&alert()); }, 3.0f));
    }
    // Method 1 answered right (the canned end answer verifies account kPlayerId).
    void reachNewPassword() {
        reachMethod(kMethod1Start, method1());
        ASSERT_TRUE(choose(PasswordResetTemplate::kMethod1QuestionDropdown, 0));
        ASSERT_TRUE(choose(PasswordResetTemplate::kMethod1AnswerDropdown, 0));
        ASSERT_TRUE(click(PasswordResetTemplate::kMethod1ContinueButton));
        ASSERT_TRUE(runUntil([&] { return isUp(newPassword()) && isGone(&alert()); }, 3.0f));
    }
};

}  // namespace companiontest
