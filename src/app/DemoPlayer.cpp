/*
 * Plays by looking up elements in the scene and queueing input events for them, so each step
 * passes through the same widgets as a person's press. One task, Play, wakes after each pause,
 * takes the first case that fits the screen and awaits it to its end. Beside it onUpdate watches
 * lastInput_, which pointer and key events renew, and gives up when it grows too old. The two meet
 * in gaveUp and gameOverSeen: once either is set, Play ends at its next wake.
 */
#include "app/DemoPlayer.hpp"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/TemplateParts.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "game/core/CustomerButton.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/SlidersTutorial.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Button.hpp"
#include "host/Dropdown.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/InputField.hpp"
#include "host/Log.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"
#include "host/Time.hpp"
#include "host/Toggle.hpp"
#include "scenes/intro/IntroScene.hpp"
#include "scenes/menu/MenuScene.hpp"

namespace {

using Orvex::Framework::UI::RegisterTemplate;
using Orvex::Framework::UI::ZemAppTemplate;

// The companion's panels come first: play as the player known on the device, close what only
// informs.
constexpr std::size_t kCompanionButtons = 3;

// What the screens offer, in the order the player looks for it.
const std::vector<std::string_view>& buttonsByPriority() {
    // The first kCompanionButtons entries must stay the companion's: PressWhatTheScreenOffers
    // tells them from the game's by index alone.
    static const std::vector<std::string_view> names{
        ZemAppTemplate::kConfirmUserButton,
        ZemAppTemplate::kTrophiesCloseButton,
        ZemAppTemplate::kRecommendationsCloseButton,
        "FinishButton",
        "AttendButton",
        "SendButton",
        "NextButton",
        MenuScene::kCloseNotice,
        MenuScene::kPlayButton,
        // A player who has come further before: the whole game again, from the tutorial.
        MenuScene::kStartAgainButton,
        IntroScene::kStartButton,
    };
    return names;
}

// %g drops trailing zeros, so 60.0f reads "60" where std::to_string would give "60.000000".
std::string secondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

}  // namespace

DemoPlayer& DemoPlayer::Start(host::Host& host, std::optional<DemoAccount> account) {
    host::Element& element = host.createElement("DemoPlayer");
    host.keepAcrossScenes(element);
    DemoPlayer& player = element.add<DemoPlayer>();
    // Set after the component is added, yet in time: Play reads the account only after its first
    // pause.
    player.account = std::move(account);
    return player;
}

// The patience counts from here, so time that passed before the player existed is not held against
// it.
void DemoPlayer::onStart() {
    lastInput_ = host().time().unscaledTime();
    startTask(Play());
}

void DemoPlayer::onUpdate() {
    // On the unscaled clock: a screen that froze the game's time must not freeze this too.
    if (gaveUp.empty() && !gameOverSeen && host().time().unscaledTime() - lastInput_ > patience)
        GiveUp("nothing to press for " + secondsText(patience) + " s in the scene '" + host().activeSceneName() + "'");
}

// The order of the cases matters. The slider cases come before the buttons because "SendButton" is
// among the buttons too, and pressing it first would send an order whose sliders are not set. Each
// case goes back to the pause, so the next choice is made on the screen as it is then.
host::Task DemoPlayer::Play() {
    for (;;) {
        co_await host::seconds(thinkingTime);
        // Checked after the pause, since onUpdate may have given up during it.
        if (!gaveUp.empty()) co_return;
        if (gameOverSeen) {
            ReportGameOver();
            if (quitAtGameOver) host().requestQuit();
            co_return;
        }
        if (Pressable("Slider0")) {
            co_await ServeOrder();
            continue;
        }
        // The tutorial's example asks for the missing amount on its last slider.
        if (const host::Element* unknown = Pressable("Slider2");
            unknown && GamePlayTutorial::instance &&
            GamePlayTutorial::instance->Waiting() == GamePlayTutorial::Wait::slider) {
            // MissingPosition counts in hundredths of the slider and Drag in fractions of it: 25
            // becomes 0.25.
            co_await Drag(*unknown, SlidersTutorial::MissingPosition() / 100);
            continue;
        }
        if (host().findByName(ZemAppTemplate::kVersionUpdatePanel)) {
            GiveUp(
                "the companion says a newer version of the game must be installed, and its notice cannot be "
                "closed");
            co_return;
        }
        if (RegisterPanelOffered()) {
            co_await RegisterAccount();
            continue;
        }
        if (LoginPanelOffered()) {
            co_await LogIn();
            continue;
        }
        // The result is not needed: with nothing to press the loop just waits and looks again,
        // until a press comes up or the patience ends.
        PressWhatTheScreenOffers();
    }
}

bool DemoPlayer::LoginPanelOffered() {
    const host::Element* panel = host().findByName(ZemAppTemplate::kLoginPanel);
    if (!panel) {
        // The panel has gone, so its next showing starts with a fresh login.
        loginSent_ = false;
        return false;
    }
    // Its fields are hidden while a message covers the panel.
    return panel->localScale() == host::Vec2{1, 1} && host().findByName(ZemAppTemplate::kUserNameField);
}

// Runs once per turn of Play, not once per login. The first turn fills in the form and sends it;
// if the form shows again with loginSent_ still set, the answer was not a success, and the
// registration or the end follows.
host::Task DemoPlayer::LogIn() {
    if (!account) {
        GiveUp(std::string("the companion's login panel asks for an account, and none was given: put NAME:PASSWORD "
                           "in ") +
               DemoAccount::kVariable + " or in a file named by --demo-account");
        co_return;
    }
    if (loginSent_) {
        const host::Element* panel = host().findByName(ZemAppTemplate::kLoginPanel);
        const auto* login = panel ? panel->get<Orvex::Framework::UI::LoginPanel>() : nullptr;
        if (login && login->initialize) co_return;  // taken: the panel is on its way out
        // The service tells an unknown name from a wrong password to nobody: a registration
        // is refused when the name is taken.
        if (!registrationTried_)
            if (host::Element* button = Pressable(ZemAppTemplate::kRegisterButton)) {
                host().log().info("Demo: the login of " + account->name + " was refused; registering it.");
                // Nothing resets this, so a player registers at most once, and a login refused
                // after that ends the demo.
                registrationTried_ = true;
                // Should the login panel come back after the registration, the account is typed
                // and sent again instead of being taken for refused.
                loginSent_ = false;
                Press(*button);
                co_return;
            }
        GiveUp("the companion service refused the login of " + account->name);
        co_return;
    }
    co_await Type(ZemAppTemplate::kUserNameField, account->name);
    co_await Type(ZemAppTemplate::kPasswordField, account->password);
    // If the button takes no press yet, loginSent_ stays false and the next turn tries again; Type
    // leaves the filled fields alone.
    if (host::Element* button = Pressable(ZemAppTemplate::kLoginButton)) {
        host().log().info("Demo: logging in as " + account->name + ".");
        Press(*button);
        loginSent_ = true;
    }
}

bool DemoPlayer::RegisterPanelOffered() {
    const host::Element* panel = host().findByName(RegisterTemplate::kRegisterPanel);
    const auto* registration = panel ? panel->get<Orvex::Framework::UI::RegisterPanel>() : nullptr;
    return registration && registration->panelRegister && registration->panelRegister->activeInHierarchy() &&
           panel->localScale() == host::Vec2{1, 1};
}

// Call it only right after RegisterPanelOffered was true: the panel and its component are used
// here without a check.
host::Task DemoPlayer::RegisterAccount() {
    const auto* registration =
        host().findByName(RegisterTemplate::kRegisterPanel)->get<Orvex::Framework::UI::RegisterPanel>();
    if (!account || !registrationTried_) {
        GiveUp(
            "the companion's registration panel is open, and the demo registers only an account it could not log "
            "in with");
        co_return;
    }
    co_await Type(RegisterTemplate::kUserNameField, account->name);
    co_await Type(RegisterTemplate::kPasswordField, account->password);
    co_await Type(RegisterTemplate::kConfirmPasswordField, account->password);
    co_await ChooseFirstOption(RegisterTemplate::kQuestionDropdown);
    co_await Type(RegisterTemplate::kAnswerField, kSecurityAnswer);
    if (registration->ageField && registration->ageField->element().activeInHierarchy())
        co_await Type(RegisterTemplate::kAgeField, kAge);
    // A press flips the toggle, so one that is already on must be left alone. The frame after it
    // lets the press be handled before the create button's state is read.
    if (registration->privacyPolicyToggle && !registration->privacyPolicyToggle->isOn()) {
        Press(registration->privacyPolicyToggle->element());
        co_await host::nextFrame();
    }
    host::Element* create = Pressable(RegisterTemplate::kCreateAccountButton);
    if (!create) {
        GiveUp("the companion's registration form takes no press of its button once filled in");
        co_return;
    }
    host().log().info("Demo: registering " + account->name + ".");
    Press(*create);
    // Until the panel goes (taken) or the message box says why not; a hang is the patience's.
    for (;;) {
        co_await host::nextFrame();
        // Nothing is pressed in this loop, so the patience runs from the press on the create
        // button; when it ends, onUpdate fills gaveUp and the loop leaves here.
        if (!gaveUp.empty() || !RegisterPanelOffered()) co_return;
        const auto* box = Orvex::Framework::UI::ZemAppUI::MessageBox();
        if (box && box->curretAlertType == Orvex::Framework::UI::EAlertType::Error) break;
    }
    GiveUp("the companion service refused the login of " + account->name + " and its registration");
}

host::Task DemoPlayer::ChooseFirstOption(std::string_view dropdown) {
    host::Element* e = host().findByName(dropdown);
    const auto* list = e ? e->get<host::Dropdown>() : nullptr;
    // A value of 0 or more is a row already chosen, which is kept.
    if (!list || list->value() >= 0) co_return;
    Press(*e);
    co_await host::nextFrame();
    // The list opens with no row highlighted while nothing is chosen.
    static constexpr host::Key kKeys[] = {host::Key::Down, host::Key::Enter};
    // With no row highlighted, Down lands on the first one and Enter takes it. Each key gets its
    // own frame, so that Enter finds the highlight moved.
    for (const host::Key key : kKeys) {
        Key(host::InputEvent::Kind::KeyDown, key);
        Key(host::InputEvent::Kind::KeyUp, key);
        co_await host::nextFrame();
    }
}

// Presses the field and sends the text one frame later, when the press has been handled. A field
// that holds text is left as it is, so a repeated call adds nothing to it. The text is taken by
// value because it is used after a wait, when a caller's temporary could be gone.
host::Task DemoPlayer::Type(std::string_view field, std::string text) {
    host::Element* e = host().findByName(field);
    const auto* input = e ? e->get<host::InputField>() : nullptr;
    if (!input || !input->text().empty()) co_return;
    Press(*e);
    co_await host::nextFrame();
    host::InputEvent typed;
    typed.kind = host::InputEvent::Kind::Text;
    typed.text = std::move(text);
    host().input().push(std::move(typed));
    co_await host::nextFrame();
}

host::Task DemoPlayer::ServeOrder() {
    // The order's true amounts, the hidden one included: the player has worked it out.
    const std::vector<float> order = GameManager::order;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const host::Element* slider = Pressable("Slider" + std::to_string(j));
        // Leaving here sends nothing and counts nothing; Play looks at the screen afresh.
        if (!slider) co_return;  // the clock ran out meanwhile
        co_await Drag(*slider, order[j]);
    }
    co_await host::seconds(thinkingTime);
    if (const host::Element* send = Pressable("SendButton")) {
        Press(*send);
        // Counts only orders sent from here; a "SendButton" pressed by PressWhatTheScreenOffers
        // adds nothing.
        ++ordersServed;
    }
}

// The amount is a fraction of the slider's width, and the element must carry a Slider. For one at
// x 100, 400 wide, with its knob at 0.5, an amount of 0.25 presses at 300 and moves and releases
// at 200. Everything needed from the slider is read before the first wait, so it may go away
// during the drag.
host::Task DemoPlayer::Drag(const host::Element& slider, float amount) {
    const auto* widget = slider.get<host::Slider>();
    const host::Rect r = slider.worldRect();
    const float middle = r.y + r.h / 2;
    Pointer(host::InputEvent::Kind::PointerDown, {r.x + r.w * widget->normalizedValue(), middle});
    co_await host::nextFrame();
    Pointer(host::InputEvent::Kind::PointerMove, {r.x + r.w * amount, middle});
    co_await host::nextFrame();
    Pointer(host::InputEvent::Kind::PointerUp, {r.x + r.w * amount, middle});
    co_await host::seconds(thinkingTime / 2);
}

// Makes at most one press per call, so that the next choice sees what this one led to. The way to
// the next level comes first, then a waiting customer, then the named buttons in their order.
bool DemoPlayer::PressWhatTheScreenOffers() {
    if (auto* screen = host().findByName("UIController"))
        if (auto* ui = screen->get<UIcontroller>(); ui && ui->changeLevel)
            if (host::Element* next = Pressable("NextLevelButton")) {
                Press(*next);
                return true;
            }
    if (host::Element* customer = WaitingCustomer(host())) {
        Press(*customer);
        return true;
    }
    const auto& names = buttonsByPriority();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (host::Element* button = Pressable(names[i])) {
            const std::string_view name = names[i];
            if (i < kCompanionButtons) host().log().info("Demo: presses the companion's " + std::string(name) + ".");
            // Set before the press: from now on onUpdate no longer gives up, and Play reports and
            // ends after its next pause.
            if (name == "FinishButton") gameOverSeen = true;
            // Read before the press, while the menu with its label is still there.
            if (name == MenuScene::kPlayButton || name == MenuScene::kStartAgainButton) ReportBestScore();
            Press(*button);
            return true;
        }
    return false;
}

// The first widget found decides: an element with a disabled Button is refused without a look at a
// Slider on it.
host::Element* DemoPlayer::Pressable(std::string_view name) const {
    host::Element* e = host().findByName(name);
    if (!e) return nullptr;
    if (auto* button = e->get<host::Button>()) return button->enabled() && button->interactable() ? e : nullptr;
    if (auto* slider = e->get<host::Slider>()) return slider->enabled() && slider->interactable() ? e : nullptr;
    return nullptr;
}

// Goes through the tags "buttonC0", "buttonC1" and so on, so of several waiting customers the
// lowest number is served first.
host::Element* DemoPlayer::WaitingCustomer(const host::Host& host) {
    for (int k = 0; k < TimeController::kCustomerTemplates; ++k)
        if (host::Element* tap = host.findByTag("buttonC" + std::to_string(k)))
            if (auto* button = tap->get<CustomerButton>(); button && button->customerButton) return tap;
    return nullptr;
}

// Queues the whole press at the element's centre at once: a rectangle at 100, 40 of 200 by 60 is
// pressed at 200, 70. Callers that build on its effect must wait a frame first.
void DemoPlayer::Press(const host::Element& element) {
    const host::Vec2 at = element.worldRect().center();
    Pointer(host::InputEvent::Kind::PointerMove, at);
    Pointer(host::InputEvent::Kind::PointerDown, at);
    Pointer(host::InputEvent::Kind::PointerUp, at);
}

void DemoPlayer::Pointer(host::InputEvent::Kind kind, host::Vec2 at) {
    lastInput_ = host().time().unscaledTime();
    host::InputEvent e;
    e.kind = kind;
    e.position = at;
    host().input().push(e);
}

void DemoPlayer::Key(host::InputEvent::Kind kind, host::Key key) {
    lastInput_ = host().time().unscaledTime();
    host::InputEvent e;
    e.kind = kind;
    e.key = key;
    host().input().push(e);
}

// Only records the reason and asks the host to quit; it stops no task. A task that calls it must
// return by itself, and Play ends at its next wake by seeing gaveUp filled.
void DemoPlayer::GiveUp(std::string why) {
    gaveUp = std::move(why);
    host().log().error("Demo: cannot go on: " + gaveUp + ".");
    host().requestQuit();
}

void DemoPlayer::ReportBestScore() {
    const host::Element* label = host().findByName(MenuScene::kBestScore);
    const auto* text = label ? label->get<host::Text>() : nullptr;
    host().log().info("Demo: the menu shows the best score " + (text ? text->text() : std::string("(none)")) + ".");
}

void DemoPlayer::ReportGameOver() {
    const host::Element* holder = host().findByName("GameManager");
    // Without a GameManager in the scene the report still comes, with level and points as 0.
    const GameManager* game = holder ? holder->get<GameManager>() : nullptr;
    host().log().info("Demo: game over after " + std::to_string(ordersServed) + " orders, at level " +
                      std::to_string(game ? game->level : 0) + " with " + std::to_string(game ? game->score : 0) +
                      " points.");
}
