/*
 * Plays one music theme at a time on a looping source it adds to its own element. Screens raise
 * OnSoundtrackChange with a theme, and the event from TurnPause flips the music switch, stored as
 * "on" or "off". onCreate must run first, since PlayMusic and PauseMusic use the source without a
 * check.
 */
#include "game/audio/SoundtrackManager.hpp"

#include "game/audio/TurnPause.hpp"
#include "game/flow/GameOver.hpp"
#include "game/flow/InitialController.hpp"
#include "game/flow/PauseController.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TutorialController.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Settings.hpp"

void SoundtrackManager::onCreate() {
    audioSource = &element().add<host::AudioSource>();
    audioSource->setLoop(true);
    onPause = host().settings().getString(kSetting) == "off";
}

void SoundtrackManager::onEnable() {
    const auto play = [this](tracksAvailable name) { PlayMusic(name); };
    join(PauseController::OnSoundtrackChange, play);
    join(InitialController::OnSoundtrackChange, play);
    join(TutorialController::OnSoundtrackChange, play);
    join(UIcontroller::OnSoundtrackChange, play);
    join(PauseMenu::OnSoundtrackChange, play);
    join(GameOver::OnSoundtrackChange, play);
    join(TurnPause::OnClicPause, [this] { PauseMusic(); });
}

void SoundtrackManager::onDisable() { leaveAll(); }

void SoundtrackManager::PlayMusic(tracksAvailable name) {
    std::shared_ptr<const host::AudioClip> clip;
    // A theme missing from the list leaves clip null and the volume as it was; the null clip still
    // replaces the old one.
    for (const musicalTheme& theme : musicThemes) {
        if (theme.name == name) {
            clip = theme.trackFile;
            audioSource->setVolume(theme.volume);
            break;
        }
    }
    audioSource->setClip(std::move(clip));
    // The clip is set even while the music is off, so PauseMusic can later start the theme asked
    // for last.
    if (onPause)
        audioSource->stop();
    else
        audioSource->play();
}

void SoundtrackManager::PauseMusic() {
    onPause = !onPause;
    host().settings().setString(kSetting, onPause ? "off" : "on");
    if (onPause)
        audioSource->stop();
    else
        audioSource->play();
}
