// The login panel on the companion template, against the fake service.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

#include "companion/managers/ZemComunications.hpp"
#include "companion/managers/ZemDebug.hpp"
#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "host/Button.hpp"
#include "host/Input.hpp"
#include "host/InputField.hpp"
#include "host/Text.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::Localization::ServiceMessageKeys;
using Orvex::Framework::UI::LoginPanel;

constexpr const char* kLogin = "/user/session";

// Each test begins with the login panel popped in over the fake service. The last line of SetUp is
// an assertion because gtest skips the test body when SetUp fails fatally, so no test runs against
// a panel that never came up.
class LoginPanelTest : public CompanionPanelFixture {
protected:
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        service.useAsService();
        startPanelsOnly();
        ui().loginPanel->Show(0);
        ASSERT_TRUE(runUntil([&] { return isUp(login()); }, 1.0f));
    }

    LoginPanel* login() { return ui().loginPanel; }
    bool loginButtonTakesPresses() { return login()->loginButton->isInteractable(); }
    // Goes through the screen, typing and clicking as the player does. The assertions leave only
    // this helper when they fail, so the calling test runs on and reports its own failures after
    // them.
    void fillAndLogin(const std::string& user, const std::string& password) {
        ASSERT_TRUE(type(ZemAppTemplate::kUserNameField, user));
        ASSERT_TRUE(type(ZemAppTemplate::kPasswordField, password));
        ASSERT_TRUE(click(ZemAppTemplate::kLoginButton));
    }
    // True only while all three widgets are active themselves, so one hidden widget is enough for
    // false. The result of find is dereferenced at once, so the three names have to exist under
    // panelLogin.
    bool loginWidgetsShown() {
        for (auto name : {ZemAppTemplate::kUserNameField, ZemAppTemplate::kPasswordField, ZemAppTemplate::kLoginButton})
            if (!login()->element().find(std::string("panelLogin/") + std::string(name))->activeSelf()) return false;
        return true;
    }
};

TEST_F(LoginPanelTest, LoginButtonTakesPressesOnlyWhileBothFieldsHoldText) {
    EXPECT_FALSE(loginButtonTakesPresses()) << "checked when the panel shows";
    EXPECT_FALSE(login()->closeButton->element().activeSelf());

    struct Case {
        const char* user;
        const char* password;
        bool interactable;
    };
    // The last row shows that the rule is about emptiness: a single space in each field counts as
    // text. Fields keep their text from row to row, so the state is read only after both have been
    // set; in the third row the user name goes from "luna" to "" before the password becomes "x".
    const Case cases[] = {{"", "", false}, {"luna", "", false}, {"", "x", false}, {"l", "x", true}, {" ", " ", true}};
    for (const Case& c : cases) {
        // Each edit is a change notification of the field, as typing gives.
        login()->userNameField->setText(c.user);
        login()->passwordField->setText(c.password);
        EXPECT_EQ(loginButtonTakesPresses(), c.interactable) << "'" << c.user << "' / '" << c.password << "'";
    }

    // The last row left a space in each field, so both are emptied before the same rule is tried
    // with typed characters.
    login()->userNameField->setText("");
    login()->passwordField->setText("");
    ASSERT_TRUE(type(ZemAppTemplate::kUserNameField, "l"));
    EXPECT_FALSE(loginButtonTakesPresses());
    ASSERT_TRUE(type(ZemAppTemplate::kPasswordField, "p"));
    EXPECT_TRUE(loginButtonTakesPresses()) << "one character in each is enough";

    // Only the password is emptied; the user name stays "l", so this is a press on a half-filled
    // form.
    login()->passwordField->setText("");
    ASSERT_TRUE(click(ZemAppTemplate::kLoginButton));
    // Half a second of frames gives a request time to reach the service, otherwise an empty list
    // would prove little.
    headless->advance(0.5f);
    EXPECT_TRUE(service.requestsTo(kLogin).empty()) << "a press on the greyed button sends nothing";
}

TEST_F(LoginPanelTest, PasswordIsMaskedOnScreenAndNeverLoggedOrStored) {
    ZemApp::Instance()->debug = true;  // the companion's most talkative setting
    const std::string password = "Tulipan-8";
    // The screen is searched as it is at the moment of the call, so a text that shows briefly is
    // caught only by calling this on every frame, as the wait below does.
    auto leaks = [&] {
        for (const auto& text : headless->visibleTexts())
            if (text.find(password) != std::string::npos) return true;
        return host().log().contains(password);
    };

    ASSERT_TRUE(type(ZemAppTemplate::kUserNameField, "luna"));
    ASSERT_TRUE(type(ZemAppTemplate::kPasswordField, password));
    EXPECT_TRUE(headless->isTextVisible(std::string(password.size(), '*')));
    EXPECT_FALSE(leaks());

    ASSERT_TRUE(click(ZemAppTemplate::kLoginButton));
    // The condition returns false on purpose of watching: runUntil then steps through the whole
    // 3.5 s and the lambda serves as a check per frame. Once leaked is true it stays true.
    bool leaked = false;
    // Through the answer, the message box, the pop-out and the trophies request.
    runUntil(
        [&] {
            leaked = leaked || leaks();
            return false;
        },
        3.5f);
    EXPECT_FALSE(leaked);
    // A login that stalled early would leak nothing either, so the trophies request has to be
    // there for the result above to count.
    ASSERT_FALSE(service.requestsTo("/game/trophies").empty()) << "the flow ran to its end";
    const auto sent = service.lastRequestTo(kLogin);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->form, (testsupport::Fields{{"us", "luna"}, {"ps", password}})) << "only the service gets it";

    // Searches each regular file below the fixture's folder, read in binary so that the bytes are
    // compared unchanged. The extra parentheses around the first iterator keep the declaration of
    // content from being parsed as a function.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content.find(password), std::string::npos) << entry.path();
    }
}

TEST_F(LoginPanelTest, AcceptedLoginShowsTheServiceMessageThenHandsOverOnlyAfterThePopOut) {
    // With the answer held back, the progress box can be examined for as long as needed; release
    // then starts the part that is timed.
    service.hold(kLogin);
    fillAndLogin("luna", "pw");
    // A wait of 0 ms makes each check return at once, so runUntil can go on stepping frames while
    // the request is on its way.
    ASSERT_TRUE(runUntil([&] { return service.waitUntilHeld(kLogin, std::chrono::milliseconds(0)); }, 2.0f));
    headless->advance(0.6f);
    EXPECT_TRUE(alertShows(EAlertType::Progress, loginText(PanelSheetKeys::kLogingInPopupMessage)));
    service.release(kLogin);

    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Success; }, 3.0f));
    // Host time at the frame where the box turned to success; the delays below are measured from
    // here.
    const double answeredAt = host().time().time();
    EXPECT_TRUE(headless->isTextVisible(loginText(ServiceMessageKeys::kLoginOk)));
    EXPECT_TRUE(login()->initialize);
    EXPECT_TRUE(login()->internetAvailable);
    // Stops 0.1 s short of the 2 s reading delay. That delay and the half-second pop-out add up to
    // the 2.5 s checked further down.
    headless->advance(1.9f);
    EXPECT_TRUE(isUp(login())) << "the message stays readable";
    EXPECT_TRUE(isUp(&alert()));

    // A request in flight is one whose time-out the transport is running.
    auto* transport = Orvex::Framework::Managers::ZemComunications::Instance();
    // Sampled inside the condition, in the first frame that has a task running, so it tells
    // whether the panel was still active when the request started. The 1e-3 in the time check
    // below absorbs rounding in the summed frame times.
    bool sentWhilePanelUp = false;
    ASSERT_TRUE(runUntil(
        [&] {
            if (transport->runningTasks() == 0) return false;
            sentWhilePanelUp = login()->element().activeSelf();
            return true;
        },
        1.0f));
    EXPECT_FALSE(sentWhilePanelUp);
    EXPECT_GE(host().time().time() - answeredAt, 2.5 - 1e-3) << "reading delay, then the pop-out";
    EXPECT_TRUE(isGone(&alert()));
    EXPECT_FALSE(login()->panelLogin->activeSelf());

    ASSERT_TRUE(runUntil([&] { return !service.requestsTo("/game/trophies").empty(); }, 2.0f));
    // The player id has to be the fake service's own, not the "0" that an offline session carries.
    EXPECT_EQ(service.lastRequestTo("/game/trophies")->form,
              (testsupport::Fields{{"game_id", std::to_string(ZemApp::Instance()->gameID)},
                                   {"player_id", testsupport::FakeZemService::kPlayerId}}));
}

// No readable answer: the service cannot be reached, so the player goes on offline.
enum class Unreadable { NotJson, Dropped };

// Inherits the SetUp above, so the panel is up before the parameter decides how the service fails.
// Both kinds of failure must look the same to the player.
class LoginWithoutAnswerTest : public LoginPanelTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(LoginWithoutAnswerTest, GoesOfflineAfterTheReadingDelay) {
    if (GetParam() == Unreadable::NotJson)
        service.answerNotJson(kLogin);
    else
        service.dropConnection(kLogin);

    fillAndLogin("luna", "pw");
    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Error; }, 3.0f));
    EXPECT_TRUE(headless->isTextVisible(loginText(PanelSheetKeys::kErrorNoInternet)));
    EXPECT_FALSE(ZemApp::currentGameSesion) << "not before the message was read";

    // 2.6 s has to cover the reading of the message, the half-second pop-out and the start of the
    // offline session.
    headless->advance(2.6f);
    EXPECT_TRUE(isGone(login()));
    EXPECT_TRUE(isGone(&alert()));
    EXPECT_FALSE(login()->panelLogin->activeSelf());
    ASSERT_TRUE(ZemApp::currentGameSesion) << "Initialize(false) started the first session";
    EXPECT_FALSE(ZemApp::internetAvailable);
    EXPECT_EQ(ZemApp::playerData().id, "0");
    EXPECT_TRUE(service.requestsTo("/game/trophies").empty());
}

// gtest builds the test names from what this lambda returns and accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Answers, LoginWithoutAnswerTest, ::testing::Values(Unreadable::NotJson, Unreadable::Dropped),
                         [](const auto& tp) { return tp.param == Unreadable::NotJson ? "NotJson" : "Dropped"; });

// After a refusal the player can try again without retyping: the panel stays, both texts are kept
// and the button takes presses again.
TEST_F(LoginPanelTest, RefusedLoginHidesTheFieldsUnderTheMessageAndGivesThemBack) {
    ZemApp::Instance()->debug = true;
    service.answerJson(kLogin, R"({"s":201,"m":"USER_BLOCKED"})");
    fillAndLogin("luna", "pw");
    ASSERT_TRUE(runUntil([&] { return alert().curretAlertType == EAlertType::Error; }, 3.0f));
    EXPECT_TRUE(headless->isTextVisible(loginText(ServiceMessageKeys::kUserBlocked)));
    EXPECT_TRUE(host().log().contains("Unsuccesfull login: USER_BLOCKED"));
    EXPECT_FALSE(loginWidgetsShown()) << "hidden while the message box is up";

    // runUntil stops in the very frame in which the box has gone, so the single frame below
    // separates "still hidden" from "shown again". A longer advance would miss that step.
    ASSERT_TRUE(runUntil([&] { return isGone(&alert()); }, 3.0f));
    EXPECT_FALSE(loginWidgetsShown()) << "the box went during this frame";
    headless->frame();
    EXPECT_TRUE(loginWidgetsShown()) << "back on the first frame after";
    EXPECT_TRUE(isUp(login()));
    EXPECT_FALSE(login()->initialize);
    EXPECT_EQ(login()->userNameField->text(), "luna");
    EXPECT_EQ(login()->passwordField->text(), "pw");
    EXPECT_TRUE(loginButtonTakesPresses());
    EXPECT_FALSE(ZemApp::currentGameSesion);
}

}  // namespace
// Without a mouse: Escape closes a panel as its close button would (the login panel has none to
// press, so it stays), and the console that the Up Arrow opens tells how to close it again.
TEST_F(LoginPanelTest, EscapeClosesAPanelWithAWayBackAndTheConsoleSaysHowToCloseItself) {
    // One second is twice the length of a pop-out, so a panel that Escape had closed would be gone
    // by the check.
    headless->pressKey(host::Key::Escape);
    headless->advance(1.0f);
    EXPECT_TRUE(isUp(login())) << "the login panel is not closed by Escape";
    // Hide only starts the pop-out, which runs while the registration pops in; the wait below is
    // for the registration alone.
    login()->Hide();
    ui().registerPanel->Show(0);
    ASSERT_TRUE(runUntil([&] { return isUp(ui().registerPanel); }, 2.0f));
    headless->pressKey(host::Key::Escape);
    ASSERT_TRUE(runUntil([&] { return isGone(ui().registerPanel); }, 2.0f)) << "Escape closes the registration";

    // Looked for before the first press as well, so that finding it later is due to the key. Each
    // press gets one frame in which to take effect.
    const std::string hint = "Press the Up Arrow key again to close this console";
    EXPECT_FALSE(headless->isTextVisible(hint));
    headless->pressKey(host::Key::Up);
    headless->frame();
    EXPECT_TRUE(headless->isTextVisible(hint));
    headless->pressKey(host::Key::Up);
    headless->frame();
    EXPECT_FALSE(headless->isTextVisible(hint));
}

}  // namespace companiontest
