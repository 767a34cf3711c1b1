/*
 * Gives managers and panels one shared place to reach each other, and drives the busy icon and the
 * backdrop veil. The veil's fades run as tasks over several frames, while the icon turns in
 * onUpdate. The static methods look the instance up on each call, so they also work when no panels
 * exist.
 */
#include "companion/ui/ZemAppUI.hpp"

#include <cmath>

#include "companion/managers/ZemApp.hpp"
#include "companion/ui/TrophiesPanel.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Log.hpp"

namespace Orvex::Framework::UI {

void ZemAppUI::Init() {
    SetAccessIconEnabled(false);
    // With the flag off, only a warning is logged and eventSystem() keeps returning null.
    if (!activeEventSystem) {
        host().log().warning(
            "Zemapp Event system disabled, be sure that scenes in the game has event system for correct functionality");
        return;
    }
    // The host runs one dispatcher for every scene, so there is always one to find and none
    // to make.
    _eventSystem = &host().eventSystem();
}

void ZemAppUI::SetAccessIconEnabled(bool isEnabled) {
    if (accessIcon) accessIcon->setActive(isEnabled);
}

void ZemAppUI::EnableBackgroundDimmer() { startTask(FadeBackgroundDimmer(0, kDimmerAlpha, kDimmerFade)); }

void ZemAppUI::DisableBackgroundDimmer() { startTask(FadeBackgroundDimmer(kDimmerAlpha, 0, kDimmerFade)); }

host::Task ZemAppUI::FadeBackgroundDimmer(float start, float end, float duration) {
    if (!backdroundDimmer) co_return;
    host::Image* dimmer = backdroundDimmer;
    dimmer->element().setActive(true);
    float t = 0;
    while (t <= duration) {
        // At 0.25 of 0.5 seconds k is 0.5, giving an alpha of 0.375 on the way to 0.75. A duration
        // of zero draws the end value at once instead of dividing by zero.
        const float k = duration > 0 ? t / duration : 1.0f;
        dimmer->setColor({0, 0, 0, start + (end - start) * k});
        co_await host::nextFrame();
        t += host().time().deltaTime();
    }
    // Fading out ends by deactivating the veil, so that an invisible image does not stay active
    // over the scene.
    if (end == 0) dimmer->element().setActive(false);
}

void ZemAppUI::onUpdate() {
    if (accessIcon && accessIcon->activeInHierarchy())
        accessIcon->setLocalRotation(
            std::fmod(accessIcon->localRotation() + kSpinDegreesPerSecond * host().time().deltaTime(), 360.0f));
}

AlertPanel* ZemAppUI::MessageBox() {
    ZemAppUI* ui = Instance();
    return ui ? ui->alertPanel : nullptr;
}

void ZemAppUI::EndStartUp(bool online) {
    using Managers::ZemApp;
    if (!online) {
        // Offline there are no trophies to ask for, so the game is initialized directly. Online,
        // that step is left to the trophies request and to TrophiesPanel::OnHide.
        if (ZemApp* manager = ZemApp::Instance()) manager->Initialize(false);
        return;
    }
    ZemAppUI* ui = Instance();
    if (ui && ui->trophiesPanel)
        ui->trophiesPanel->UploadTrohpies();
    else if (ZemApp* manager = ZemApp::Instance())
        manager->getTrophies();  // no trophies to show, but the start-up must still end
}

}  // namespace Orvex::Framework::UI
