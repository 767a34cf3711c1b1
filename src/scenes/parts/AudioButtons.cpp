/*
 * Gives buttons their click sound and builds the two sound switches. MusicSwitch and EffectsSwitch
 * differ in one flag passed to Switch, which picks the element's name, its pictures and what
 * TurnPause controls.
 */
#include "scenes/parts/AudioButtons.hpp"

#include "game/audio/ClickSound.hpp"
#include "game/audio/TurnPause.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"

// Returns the sound a button already has, so calling it twice does not add a second one.
ClickSound& AudioButtons::Sound(host::Element& button) {
    if (ClickSound* existing = button.get<ClickSound>()) return *existing;
    return button.add<ClickSound>();
}

host::Element& AudioButtons::MusicSwitch(host::Host& host, host::Element* parent, host::Vec2 position) {
    return Switch(host, parent, position, false);
}

host::Element& AudioButtons::EffectsSwitch(host::Host& host, host::Element* parent, host::Vec2 position) {
    return Switch(host, parent, position, true);
}

host::Element& AudioButtons::Switch(host::Host& host, host::Element* parent, host::Vec2 position, bool effects) {
    // The switch shows its picture on enable, so its sprites must be in place by then.
    const host::Host::BuildScope scope(host);
    // Siblings under one parent can be told apart by these names.
    host::Element& element = host.createElement(effects ? kEffectsSwitchName : kMusicSwitchName, parent);
    element.setLocalPosition(position);
    element.setSize({90, 90});
    element.add<host::Image>();
    element.add<host::Button>();
    auto& turn = element.add<TurnPause>();
    turn.effects = effects;
    // The order matters: the picture for on is at index 0 and the one for off at 1.
    turn.Sprites = effects ? std::vector<host::Sprite>{{"button_effects_on"}, {"button_effects_off"}}
                           : std::vector<host::Sprite>{{"button_music_on"}, {"button_music_off"}};
    Sound(element);
    return element;
}
