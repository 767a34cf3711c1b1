#include "companion/ui/InputFieldOnValueChangeSound.hpp"

#include <string>

#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/InputField.hpp"

namespace Orvex::Framework::UI {

host::AudioSource& InputFieldOnValueChangeSound::cachedAudioSource() { return element().getOrAdd(_cachedAudioSource); }

// Joined while enabled, as components join events; a hidden field is not typed into.
void InputFieldOnValueChangeSound::onEnable() {
    if (auto* field = element().get<host::InputField>())
        join(field->onValueChanged, [this](const std::string&) { KeySouund(); });
}

void InputFieldOnValueChangeSound::onDisable() { leaveAll(); }

void InputFieldOnValueChangeSound::KeySouund() {
    host::AudioSource& source = cachedAudioSource();
    source.setClip(audioClip);
    source.play();
}

}  // namespace Orvex::Framework::UI
