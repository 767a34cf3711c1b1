/*
 * On a click, raises the event for the music or the effects, then picks its picture from the
 * matching manager's class-wide switch.
 */
#include "game/audio/TurnPause.hpp"

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Image.hpp"

host::Button* TurnPause::button() const { return element().get<host::Button>(); }

void TurnPause::onStart() {
    if (host::Button* b = button()) b->onClick.join(this, [this] { SetPause(); });
}

void TurnPause::onEnable() { ChangeImage(); }

// The button may outlive this component on the same element.
void TurnPause::onDestroy() {
    if (host::Button* b = button()) b->onClick.leaveAll(this);
}

void TurnPause::SetPause() {
    (effects ? OnClicEffects : OnClicPause).raise();
    // The listening manager flips its flag in answer to the raise, so the picture is chosen after
    // it.
    ChangeImage();
}

void TurnPause::ChangeImage() {
    const bool off = effects ? FxManager::muted : SoundtrackManager::onPause;
    const std::size_t index = off ? 1 : 0;
    host::Image* image = element().get<host::Image>();
    // With only one sprite the off state, index 1, keeps the current picture.
    if (image && index < Sprites.size()) image->setSprite(Sprites[index]);
}
