#include "scenes/parts/AudioButtons.hpp"

#include "game/audio/ClickSound.hpp"
#include "game/audio/TurnPause.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"

ClickSound& AudioButtons::Sound(host::Element& button) {
    if (ClickSound* existing = button.get<ClickSound>()) return *existing;
    return button.add<ClickSound>();
}

host::Element& AudioButtons::MusicSwitch(host::Host& host, host::Element* parent, host::Vec2 position) {
    // The switch shows its picture on enable, so its sprites must be in place by then.
    const host::Host::BuildScope scope(host);
    host::Element& element = host.createElement(kMusicSwitchName, parent);
    element.setLocalPosition(position);
    element.setSize({90, 90});
    element.add<host::Image>();
    element.add<host::Button>();
    element.add<TurnPause>().Sprites = {{"button_music_on"}, {"button_music_off"}};
    Sound(element);
    return element;
}
