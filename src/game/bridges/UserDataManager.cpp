/*
 * Starts the companion, waits until it is ready, loads the saved progress and shows the intro. At
 * first onEnable creates the companion and the StartUp task does the rest; once initialized is
 * set, a later bridge loads again and shows its screens at once. Loaded text returns through
 * LoadDelegate to GameProgressLoader.
 */
#include "game/bridges/UserDataManager.hpp"

#include "companion/managers/ZemApp.hpp"
#include "game/bridges/GameProgressLoader.hpp"
#include "game/flow/InitialController.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"

using Orvex::Framework::Managers::ZemApp;

namespace ZemAppExamples {

void UserDataManager::onEnable() {
    if (initialized) {
        Load();
        if (initialCanvas) initialCanvas->setActive(true);
        return;
    }
    CreateCompanion();
}

// Each lookup tolerates a missing element, so a companion without a canvas or dimmer is left as it
// is.
void UserDataManager::CreateCompanion() {
    host::Element* companion = host().instantiate(ZemAppGO);
    host::Element* canvas = companion ? companion->find("Canvas") : nullptr;
    host::Element* dimmer = canvas ? canvas->find("Background Dimmer") : nullptr;
    // The dimmer sits over the whole canvas; it must not swallow the game's touches.
    if (auto* image = dimmer ? dimmer->get<host::Image>() : nullptr) image->setRaycastTarget(false);
}

void UserDataManager::onStart() { startTask(StartUp()); }

host::Task UserDataManager::StartUp() {
    if (initialized) {
        // onEnable does the loading on this path, so only the screens remain.
        showScreens();
        co_return;
    }
    while (!ZemApp::isInitialized()) co_await host::nextFrame();
    host::Element* intro = host().findByName(InitialController::kName);
    InitialController* controller = intro ? intro->get<InitialController>() : nullptr;
    Load();
    if (controller) controller->PlaySound();
    initialized = true;
    showScreens();
}

void UserDataManager::showScreens() {
    if (Background) Background->setActive(true);
    if (initialCanvas) initialCanvas->setActive(true);
}

void UserDataManager::Load() {
    // An online load answers frames later; by then this component may be gone.
    host::Host* running = &host();
    // The callback holds the element's id and not this: it looks the bridge up again when the
    // answer arrives, and drops the answer if the element or component is gone.
    const auto holder = element().id();
    ZemApp::LoadGameData([running, holder](const std::string& serialized) {
        host::Element* e = running->elementById(holder);
        if (auto* bridge = e ? e->get<UserDataManager>() : nullptr) bridge->LoadDelegate(serialized);
    });
}

void UserDataManager::LoadDelegate(const std::string& serializedGameProgress) {
    GameProgressLoader::Apply(element(), serializedGameProgress);
}

}  // namespace ZemAppExamples
