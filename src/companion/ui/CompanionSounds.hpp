#pragma once
// The companion's own sounds, synthesized once when first played, not while the companion is
// built, and shared by every panel that the scene hands them to: short, soft and friendly, for
// children.

#include <memory>

#include "host/AudioClip.hpp"

namespace Orvex::Framework::UI {

class CompanionSounds {
public:
    using Clip = std::shared_ptr<const host::AudioClip>;

    static Clip PanelShow();      // a panel pops in
    static Clip PanelHide();      // a panel pops out
    static Clip AlertProgress();  // a message box waits on the service; loops without a seam
    static Clip AlertSuccess();
    static Clip AlertError();
    static Clip Key();          // each edit of an input field
    static Clip Click();        // a button press
    static Clip SplashWipe();   // the splash uncovers the logo
    static Clip SplashChime();  // the splash logo is whole
};

}  // namespace Orvex::Framework::UI
