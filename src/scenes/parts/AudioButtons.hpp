#pragma once
// Sound for the scenes' buttons.
//
//   AudioButtons::Sound(closeButton);          // tag "Close" or "OK" first to pick that sound
//   AudioButtons::MusicSwitch(host, &options, {1180, 80});

#include "host/Math.hpp"

namespace host {
class Element;
class Host;
}  // namespace host

class ClickSound;

class AudioButtons {
public:
    static constexpr const char* kMusicSwitchName = "MusicSwitch";
    static constexpr const char* kEffectsSwitchName = "EffectsSwitch";

    // Gives a button (an element with a host::Button) its click sound, once.
    static ClickSound& Sound(host::Element& button);

    // The music on/off button, showing the switch's state, with its own click sound.
    static host::Element& MusicSwitch(host::Host& host, host::Element* parent, host::Vec2 position);
    // The same for the sound effects.
    static host::Element& EffectsSwitch(host::Host& host, host::Element* parent, host::Vec2 position);

private:
    static host::Element& Switch(host::Host& host, host::Element* parent, host::Vec2 position, bool effects);
};
