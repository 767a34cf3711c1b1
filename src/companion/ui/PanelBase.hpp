#pragma once
// Base of every companion panel: hidden at start, popping in and out with an overshooting
// scale, each with its sound.

#include <memory>
#include <vector>

#include "host/AnimationCurve.hpp"
#include "host/AudioClip.hpp"
#include "host/Component.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Task.hpp"

namespace host {
class AudioSource;
}

namespace Orvex::Framework::UI {

class PanelBase : public host::Component {
public:
    bool startsHidden = true;
    std::shared_ptr<const host::AudioClip> showAudioCLip;
    std::shared_ptr<const host::AudioClip> hideAudioClip;

    // Flat tangents everywhere: each segment eases from one key to the next.
    inline static host::AnimationCurve showCurve{std::vector<host::Keyframe>{
        {0.0f, 0.0f, 0, 0}, {0.25f, 1.25f, 0, 0}, {0.5f, 0.875f, 0, 0}, {0.75f, 1.0625f, 0, 0}, {1.0f, 1.0f, 0, 0}}};
    inline static host::AnimationCurve hideCurve{
        std::vector<host::Keyframe>{{0.0f, 1.0f, 0, 0}, {0.25f, 1.25f, 0, 0}, {0.5f, 1.25f, 0, 0}, {1.0f, 0.0f, 0, 0}}};

    static constexpr float kPopDuration = 0.5f;
    // A panel that follows another pops in once the other has popped out.
    static constexpr float kNextPanelDelay = kPopDuration;

    // Snaps to scale 0, activates the element and pops in after `delay` seconds (scaled time).
    void Show(float delay);
    // Plays the hide sound and pops out; the element is deactivated when that ends.
    void Hide();

    // The element's own audio source, or one added to it on first use.
    host::AudioSource& cachedAudioSource();

    virtual void OnStart() {}
    // When the pop-in starts, after the delay.
    virtual void OnShow() {}
    // When the pop-out has ended, just before the element is deactivated.
    virtual void OnHide() {}

    void onStart() override;

    // Scene references may be missing: these skip a null element.
    static void setActive(host::Element* element, bool active) {
        if (element) element->setActive(active);
    }
    // The panel on an element, or null once it is gone: answers and connection checks run as
    // tasks of the manager, which may outlive the panel that asked.
    template <class P>
    static P* livePanel(std::uint64_t elementId) {
        host::Host* h = host::Host::current();
        host::Element* e = h ? h->elementById(elementId) : nullptr;
        return e ? e->get<P>() : nullptr;
    }

protected:
    host::Task ShowCoroutine(float duration, float delay);
    host::Task HideCoroutine(float duration);

private:
    host::AudioSource* _cachedAudioSource = nullptr;
    // A Show or Hide before the first frame is the scene's wish; the start-up must not undo it.
    bool toldBeforeStart_ = false;
    bool startRan_ = false;
};

}  // namespace Orvex::Framework::UI
