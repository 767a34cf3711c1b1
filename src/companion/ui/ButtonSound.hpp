#pragma once
// A click sound when a button is pressed.

#include <memory>

#include "host/AudioClip.hpp"
#include "host/Component.hpp"
#include "host/PointerHandler.hpp"

namespace host {
class AudioSource;
}

namespace Orvex::Framework::UI {

class ButtonSound : public host::Component, public host::PointerHandler {
public:
    std::shared_ptr<const host::AudioClip> audioClip;
    float volume = 1;
    float delay = 0;  // seconds

    void onPointerDown() override;

    // The element's own audio source, or one added to it on first use.
    host::AudioSource& cachedAudioSource();

private:
    host::AudioSource* _cachedAudioSource = nullptr;
};

}  // namespace Orvex::Framework::UI
