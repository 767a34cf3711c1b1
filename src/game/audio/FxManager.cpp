/*
 * Turns sound events from buttons, glasses, stars and screens into playback on one source per
 * effect. onCreate claims the single instance, reads the saved switch and builds the sources;
 * onEnable joins the events and onDisable leaves them. The class-wide muted flag blocks new plays,
 * while stops ignore it.
 */
#include "game/audio/FxManager.hpp"

#include <string>

#include "game/audio/ClickSound.hpp"
#include "game/audio/SoundFile.hpp"
#include "game/audio/TurnPause.hpp"
#include "game/core/GlassController.hpp"
#include "game/flow/GameOver.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/Star.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Settings.hpp"

namespace {

// The effect's given name ("cashRegister"), as the log writes it.
std::string nameOf(FxManager::soundsAvailable name) {
    using S = FxManager::soundsAvailable;
    switch (name) {
        case S::clickButton: return "clickButton";
        case S::closeButton: return "closeButton";
        case S::buttonOK: return "buttonOK";
        case S::filled: return "filled";
        case S::star: return "star";
        case S::cashRegister: return "cashRegister";
        case S::correct: return "correct";
        case S::wrong: return "wrong";
    }
    return std::to_string(static_cast<int>(name));
}

}  // namespace

FxManager::FxManager() = default;
FxManager::~FxManager() = default;

void FxManager::onCreate() {
    if (instance && instance != this) {
        // Returning here keeps a duplicate from adding sources or starting the sample task.
        element().destroy();
        return;
    }
    instance = this;
    host().keepAcrossScenes(element());
    // Only the exact text "off" mutes, the word SwitchEffects writes; any other value leaves the
    // effects on.
    muted = host().settings().getString(kSetting) == "off";
    for (SoundFile& entry : soundFxs) {
        host::AudioSource& source = element().add<host::AudioSource>();
        source.setClip(entry.cilp);
        source.setVolume(entry.volume);
        source.setLoop(entry.loop);
        // PlaySound and StopSound reach the source through this pointer; an entry added to the
        // list later has none by default and stays silent.
        entry.source = &source;
    }
    startTask(MakeSounds());
}

host::Task FxManager::MakeSounds() {
    // Started as the scene is built, its first wait is for the first frame.
    co_await host::nextFrame();
    for (std::size_t i = 0; i < soundFxs.size(); ++i) {
        co_await host::nextFrame();
        // Called for its effect of making the samples; the result is dropped. An entry without a
        // clip still uses up its frame.
        if (const auto& clip = soundFxs[i].cilp) clip->samples();
    }
}

void FxManager::onEnable() {
    const auto play = [this](soundsAvailable name) { PlaySound(name); };
    const auto stop = [this](soundsAvailable name) { StopSound(name); };
    join(ClickSound::OnClickSound, play);
    join(GlassController::FxSound, play);
    join(Star::FxSound, play);
    join(GameOver::FxSound, play);
    join(UIcontroller::OnClickSound, play);
    join(GamePlayTutorial::OnClickSound, play);
    join(GlassController::FxSoundStop, stop);
    join(GamePlayTutorial::FxSoundStop, stop);
    join(TurnPause::OnClicEffects, [this] { SwitchEffects(); });
}

void FxManager::onDisable() { leaveAll(); }

void FxManager::onDestroy() {
    // A destroyed duplicate leaves the survivor registered.
    if (instance == this) instance = nullptr;
}

// The first match wins, so a second entry with the same name is never found.
SoundFile* FxManager::find(soundsAvailable name) {
    for (SoundFile& entry : soundFxs)
        if (entry.name == name) return &entry;
    return nullptr;
}

void FxManager::PlaySound(soundsAvailable name) {
    SoundFile* entry = find(name);
    // The entry is checked before the mute, so a missing effect is logged even while muted.
    if (!entry) {
        host().log().warning("SoundFX file: " + nameOf(name) + " not found!");
        return;
    }
    if (entry->source && !muted) entry->source->play();
}

void FxManager::StopSound(soundsAvailable name) {
    SoundFile* entry = find(name);
    if (entry && entry->source) entry->source->stop();
}

void FxManager::SwitchEffects() {
    muted = !muted;
    host().settings().setString(kSetting, muted ? "off" : "on");
    // Switching on restarts nothing: a loop cut off below waits for its next event.
    if (!muted) return;
    for (SoundFile& entry : soundFxs)
        if (entry.source) entry.source->stop();
}
