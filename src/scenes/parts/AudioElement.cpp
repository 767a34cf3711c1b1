#include "scenes/parts/AudioElement.hpp"

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundFile.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "scenes/parts/GameSounds.hpp"

host::Element& AudioElement::Build(host::Host& host) {
    // The players make their sources from this data in their creation hooks, so those wait for
    // it even when no scene is being built.
    const host::Host::BuildScope scope(host);
    host::Element& element = host.createElement(kName);

    // The effects player comes first: its single-instance check must run before the music
    // player on the same element is created.
    using S = FxManager::soundsAvailable;
    auto& fx = element.add<FxManager>();
    fx.soundFxs = {
        {.name = S::clickButton, .cilp = GameSounds::Click(), .volume = 0.8f},
        {.name = S::closeButton, .cilp = GameSounds::Close(), .volume = 0.8f},
        {.name = S::buttonOK, .cilp = GameSounds::OK(), .volume = 0.8f},
        {.name = S::filled, .cilp = GameSounds::Filled(), .volume = 0.7f, .loop = true},
        {.name = S::star, .cilp = GameSounds::Star(), .volume = 0.9f},
        {.name = S::cashRegister, .cilp = GameSounds::CashRegister(), .volume = 0.9f},
        {.name = S::correct, .cilp = GameSounds::Correct(), .volume = 0.9f},
        {.name = S::wrong, .cilp = GameSounds::Wrong(), .volume = 0.9f},
    };

    // Music sits under the effects, so a verdict is always heard over it.
    using T = SoundtrackManager::tracksAvailable;
    auto& music = element.add<SoundtrackManager>();
    music.musicThemes = {
        {.name = T::menuTheme, .trackFile = GameSounds::MenuTheme(), .volume = 0.5f},
        {.name = T::tutorialTheme, .trackFile = GameSounds::TutorialTheme(), .volume = 0.45f},
        {.name = T::gameplayTheme, .trackFile = GameSounds::GameplayTheme(), .volume = 0.45f},
    };
    return element;
}
