/*
 * Plays the configured clip on the element's own audio source when an interactable widget on the
 * same element is pressed.
 */
#include "companion/ui/ButtonSound.hpp"

#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Widget.hpp"

namespace Orvex::Framework::UI {

host::AudioSource& ButtonSound::cachedAudioSource() { return element().getOrAdd(_cachedAudioSource); }

void ButtonSound::onPointerDown() {
    const auto* widget = element().get<host::Widget>();
    if (!widget || !widget->isInteractable()) return;
    host::AudioSource& source = cachedAudioSource();
    // Volume and clip are set again at each press, so changes to the public fields take effect on
    // the next one.
    source.setVolume(volume);
    source.setClip(audioClip);
    source.playDelayed(delay);
}

}  // namespace Orvex::Framework::UI
