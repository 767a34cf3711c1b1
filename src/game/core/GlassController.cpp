#include "game/core/GlassController.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "host/BoxTrigger.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"

namespace {

constexpr double kPoursPerSecond = 60;

float valueOf(int f) {
    if (f < 0 || static_cast<std::size_t>(f) >= GameManager::values.size()) return -1.0f;
    return GameManager::values[static_cast<std::size_t>(f)];
}

}  // namespace

float GlassController::QuantityFor(float goal) {
    if (goal > 1.0f && goal <= 2.0f) return 0.005f;
    if (goal > 2.0f && goal <= 3.0f) return 0.0033333334f;
    return 0.01f;
}

void GlassController::onStart() {
    quantity = QuantityFor(LevelManager::goalValue);
    stopGlass = false;
    host::Element* holder = host().findByName("GameManager");
    GameManager* game = holder ? holder->get<GameManager>() : nullptr;
    // The variable-goal levels have no measuring marks.
    if (game && game->Level() > 5 && measure) measure->setActive(false);
}

void GlassController::onUpdate() {
    if (stopGlass) return;
    translation = host().time().deltaTime() * 5.0f;
    host::Vec2 p = element().worldPosition();
    p.x += translation * host::Host::kPixelsPerUnit;
    element().setWorldPosition(p);
    // Contacts are seen only in fixed steps: a long frame (a slow device) may carry the glass
    // past the narrow area where it stops before any step saw them meet, and the glass would
    // never stop or reach the end. It waits over that area's middle instead.
    const host::Element* stop = nextStop();
    const auto* area = stop ? stop->get<host::BoxTrigger>() : nullptr;
    const auto* own = element().get<host::BoxTrigger>();
    if (!area || !own) return;
    const host::Rect at = area->worldBounds();
    const host::Rect glass = own->worldBounds();
    if (glass.x < at.x + at.w) return;
    p.x -= glass.center().x - at.center().x;
    element().setWorldPosition(p);
}

host::Element* GlassController::nextStop() const {
    if (valueOf(flavor) >= 0)
        if (host::Element* pour = host().findByTag(std::string(kPourTag) + std::to_string(flavor))) return pour;
    return host().findByTag(kFinishTag);
}

void GlassController::onTrigger(host::Element& other) {
    if (&other != nextStop()) return;
    stopGlass = true;
    if (other.compareTag(kFinishTag)) {
        showMessage.raise();
        startTask(ShowMessage());
    } else {
        startTask(FilledGlass(flavor));
    }
}

host::Task GlassController::FilledGlass(int f) {
    co_await host::seconds(1.0f);
    fillGlass.raise(f);
    FxSound.raise(FxManager::soundsAvailable::filled);
    const auto layerIndex = static_cast<std::size_t>(f);
    host::Image* layer = layerIndex < glassesOfFlavors.size() ? glassesOfFlavors[layerIndex] : nullptr;
    host::Element* spilled = layerIndex < spilledOfFlavor.size() ? spilledOfFlavor[layerIndex] : nullptr;
    if (layer) {
        for (int k = 0; k < f; ++k)
            if (valueOf(k) > 0) layer->setFillAmount(layer->fillAmount() + valueOf(k) * 100 * quantity);
    }
    // A hundredth a frame at 60 frames a second; a longer frame pours as many as its time is
    // worth, or a slow device would take a minute over one glass.
    double owed = 0;
    for (int i = 0; valueOf(f) * 100 > static_cast<float>(i);) {
        owed += host().time().deltaTime() * kPoursPerSecond;
        const int due = std::max(1, static_cast<int>(std::floor(owed)));
        owed = std::max(0.0, owed - due);
        for (int k = 0; k < due && valueOf(f) * 100 > static_cast<float>(i); ++k, ++i) {
            if (layer) {
                layer->setFillAmount(layer->fillAmount() + quantity);
                if (layer->fillAmount() >= 1.0f && spilled) spilled->setActive(true);
            }
        }
        co_await host::seconds(0.01f);
    }
    fullGlass.raise(f);
    FxSoundStop.raise(FxManager::soundsAvailable::filled);
    if (spilled && spilled->activeSelf()) spilled->setActive(false);
    stopGlass = false;
    flavor = f + 1;
}

host::Task GlassController::ShowMessage() {
    co_await host::seconds(2.0f);
    finishSmoothies.raise();
}
