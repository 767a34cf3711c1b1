/*
 * Plays, stops and dims four scene-given sources by direct calls, skipping a source that is
 * missing. The first instance survives scene changes and a later one destroys its own element.
 */
#include "game/audio/AudioController.hpp"

#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

namespace {

// Sources are scene data; one the scene left out is simply not heard.
void play(host::AudioSource* source) {
    if (source) source->play();
}

void stop(host::AudioSource* source) {
    if (source) source->stop();
}

}  // namespace

void AudioController::onCreate() {
    if (instance && instance != this) {
        element().destroy();
        return;
    }
    instance = this;
    host().keepAcrossScenes(element());
}

void AudioController::onStart() { play(mainAudio); }

void AudioController::onDestroy() {
    // A rejected duplicate must not clear the survivor's registration when it is destroyed in
    // turn.
    if (instance == this) instance = nullptr;
}

void AudioController::LowVolume() {
    if (mainAudio) mainAudio->setVolume(0.25f);
}

void AudioController::NormalizeVolume() {
    if (mainAudio) mainAudio->setVolume(1);
}

void AudioController::MuteMainAudio() {
    // Toggles, so a second call undoes the first.
    if (mainAudio) mainAudio->setMute(!mainAudio->mute());
}

void AudioController::FillGlass(int /*flavor*/) { play(effectFilled); }

// Stops the same source FillGlass starts, as MuteFilled does; the flavor plays no part.
void AudioController::FullGlass(int /*flavor*/) { stop(effectFilled); }

void AudioController::MuteFilled() { stop(effectFilled); }

void AudioController::PlayStar() { play(effectStar); }

void AudioController::StopStar() { stop(effectStar); }

void AudioController::CashRegister() { play(effectCashRegister); }
