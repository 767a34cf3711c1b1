#pragma once
// Every screen and control of the game told in words, in the player's language, for a player who
// cannot see the screen or read it yet; the words live in the language files (Screens, Controls
// and the words of amounts), which screen is showing is told here. F1 says the screen and the
// focused control at once (the desktop speaks it, the browser's live region reads it); the
// control that takes the keyboard's focus is said as it gets it.

#include <cstdint>
#include <string>

#include "host/Component.hpp"

namespace host {
class Host;
class Widget;
}  // namespace host

class ScreenReader : public host::Component {
public:
    // The key of the screen on top ("menu", "sliders", "bossAngry", ...), in Screens.
    static std::string Screen(host::Host& host);
    // The screen in words, with the order when one is being served, the tutorial's line, the
    // level, the alert's message or the account the device offers.
    static std::string Describe(host::Host& host);
    // A control in words: its entry in Controls, a slider's flavour and amount, else its caption.
    static std::string DescribeControl(const host::Widget& control);
    // "two eighths"; "one litre" and "three quarters of a litre" for a glass.
    static std::string SayAmount(float amount, bool litres = false);
    // "Strawberry one eighth, vanilla two quarters, chocolate unknown, the glass holds one litre".
    static std::string SayOrder();

    void onUpdate() override;

private:
    std::uint64_t said_ = 0;  // the serial of the control focused last frame
    bool listening_ = false;
};
