/*
 * Runs a panel's pop-in and pop-out as tasks that set its scale from a curve, frame by frame.
 * Show() and Hide() start these tasks, which call the derived panel's OnShow() before the pop-in
 * and OnHide() after the pop-out. onStart() applies `startsHidden` unless Show() or Hide() was
 * called earlier.
 */
#include "companion/ui/PanelBase.hpp"

#include "host/AudioSource.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

namespace Orvex::Framework::UI {

namespace {

void playOn(host::AudioSource& source, const std::shared_ptr<const host::AudioClip>& clip) {
    source.setClip(clip);
    source.play();
}

}  // namespace

host::AudioSource& PanelBase::cachedAudioSource() { return element().getOrAdd(_cachedAudioSource); }

void PanelBase::onStart() {
    startRan_ = true;
    OnStart();
    if (toldBeforeStart_) return;
    element().setActive(!startsHidden);
    if (!startsHidden) Show(0);
}

void PanelBase::Show(float delay) {
    if (!startRan_) toldBeforeStart_ = true;
    element().setLocalScale({0, 0});
    element().setActive(true);
    startTask(ShowCoroutine(kPopDuration, delay));
}

void PanelBase::Hide() {
    if (!startRan_) toldBeforeStart_ = true;
    // A panel that is already inactive is hidden without a sound.
    if (element().activeInHierarchy()) playOn(cachedAudioSource(), hideAudioClip);
    startTask(HideCoroutine(kPopDuration));
}

host::Task PanelBase::ShowCoroutine(float duration, float delay) {
    // During the delay the panel is active but at scale 0; the sound and OnShow() wait with it.
    co_await host::seconds(delay);
    playOn(cachedAudioSource(), showAudioCLip);
    OnShow();
    host::Element& rect = element();
    float t = 0;
    while (t < duration) {
        // Elapsed time as a share of the duration: 0.125 s of 0.5 s gives 0.25, where the default
        // curve reads 1.25.
        const float s = showCurve.evaluate(t / duration);
        rect.setLocalScale({s, s});
        co_await host::nextFrame();
        t += host().time().deltaTime();
    }
    // The loop ends before the curve is sampled at 1, so the final scale is set outright.
    rect.setLocalScale({1, 1});
}

host::Task PanelBase::HideCoroutine(float duration) {
    host::Element& rect = element();
    float t = 0;
    while (t < duration) {
        const float s = hideCurve.evaluate(t / duration);
        rect.setLocalScale({s, s});
        co_await host::nextFrame();
        t += host().time().deltaTime();
    }
    rect.setLocalScale({0, 0});
    OnHide();
    rect.setActive(false);
}

}  // namespace Orvex::Framework::UI
