#pragma once
// A key sound on every edit of the input field on the same element.

#include <memory>

#include "host/AudioClip.hpp"
#include "host/Component.hpp"

namespace host {
class AudioSource;
}

namespace Orvex::Framework::UI {

class InputFieldOnValueChangeSound : public host::Component {
public:
    std::shared_ptr<const host::AudioClip> audioClip;

    void KeySouund();

    // The element's own audio source, or one added to it on first use.
    host::AudioSource& cachedAudioSource();

    void onEnable() override;
    void onDisable() override;

private:
    host::AudioSource* _cachedAudioSource = nullptr;
};

}  // namespace Orvex::Framework::UI
