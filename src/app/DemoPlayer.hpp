#pragma once
// A built-in player that plays the game right through its own screens, pressing what a child
// would press: it closes the companion's panels, logs in when it has an account (registering
// it first when the service refuses the login and takes the registration), reads the
// intro, goes through the tutorial, serves every order exactly, goes on after each summary and
// leaves the game-over screen. It only pushes pointer and text input, so it plays the same in
// a window and on the headless host; it is for showing the game and as a smoke test of the
// whole of it. Where it cannot go on it gives up and asks the host to quit, so that an
// unattended run always ends.

#include <optional>
#include <string>
#include <string_view>

#include "app/ProgramOptions.hpp"
#include "host/Component.hpp"
#include "host/Input.hpp"
#include "host/Math.hpp"
#include "host/Task.hpp"

namespace host {
class Element;
class Host;
}  // namespace host

class DemoPlayer : public host::Component {
public:
    // Seconds between two presses, so that every screen can be seen.
    float thinkingTime = 0.6f;
    // Seconds of unscaled time with nothing to press before the player gives up. The game
    // itself keeps a player waiting for less than a third of it.
    float patience = 60.0f;
    // Ask the host to quit once the game-over screen has been left.
    bool quitAtGameOver = true;
    // What it types on the companion's login panel; without one it cannot get past it.
    std::optional<DemoAccount> account;
    // What a registration of the account gives as the answer to its security question, and the age.
    static constexpr const char* kSecurityAnswer = "fraction shake demo";
    static constexpr const char* kAge = "10";

    int ordersServed = 0;
    bool gameOverSeen = false;
    // Why the player gave up; empty while it plays on.
    std::string gaveUp;

    // The player on its own surviving element.
    static DemoPlayer& Start(host::Host& host, std::optional<DemoAccount> account = std::nullopt);
    // The tap area of a customer who waits to be served, or null.
    static host::Element* WaitingCustomer(const host::Host& host);

    void onStart() override;
    void onUpdate() override;

private:
    host::Task Play();
    host::Task ServeOrder();
    host::Task Drag(const host::Element& slider, float amount);
    // The login panel's turn, while its fields show; false when they do not.
    bool LoginPanelOffered();
    host::Task LogIn();
    // The registration panel's turn, while its form shows; false when it does not.
    bool RegisterPanelOffered();
    host::Task RegisterAccount();
    host::Task ChooseFirstOption(std::string_view dropdown);
    host::Task Type(std::string_view field, std::string text);
    // Presses the first thing the screen offers; false when it offers nothing now.
    bool PressWhatTheScreenOffers();
    host::Element* Pressable(std::string_view name) const;
    void Press(const host::Element& element);
    void Pointer(host::InputEvent::Kind kind, host::Vec2 at);
    void Key(host::InputEvent::Kind kind, host::Key key);
    void GiveUp(std::string why);
    void ReportBestScore();
    void ReportGameOver();

    double lastInput_ = 0;    // unscaled time
    bool loginSent_ = false;  // for the login panel's current showing
    bool registrationTried_ = false;
};
