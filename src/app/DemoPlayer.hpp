#pragma once
// A built-in player that plays the game right through its own screens, pressing what a child
// would press: it reads the intro, goes through the tutorial, serves every order exactly, goes
// on after each summary and leaves the game-over screen. It only pushes pointer input, so it
// plays the same in a window and on the headless host; it is for showing the game and as a
// smoke test of the whole of it.

#include <string_view>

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
    // Ask the host to quit once the game-over screen has been left.
    bool quitAtGameOver = true;

    int ordersServed = 0;
    bool gameOverSeen = false;

    // The player on its own surviving element.
    static DemoPlayer& Start(host::Host& host);
    // The tap area of a customer who waits to be served, or null.
    static host::Element* WaitingCustomer(const host::Host& host);

    void onStart() override;

private:
    host::Task Play();
    host::Task ServeOrder();
    host::Task Drag(const host::Element& slider, float amount);
    // Presses the first thing the screen offers; false when it offers nothing now.
    bool PressWhatTheScreenOffers();
    host::Element* Pressable(std::string_view name) const;
    void Press(const host::Element& element);
    void Pointer(host::InputEvent::Kind kind, host::Vec2 at);
    void ReportBestScore();
    void ReportGameOver();
};
