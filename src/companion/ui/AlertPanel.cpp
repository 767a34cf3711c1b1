/*
 * Shows one message at a time in the group and label that belong to its alert type, with a
 * matching sound. Show fills in the message before the base class starts the showing; OnShow then
 * blocks the canvas groups around the panel and plays the sound, and OnHide unblocks them. The
 * current type is kept in curretAlertType, which the sound is chosen from, so it must be set
 * before the sound plays.
 */
#include "companion/ui/AlertPanel.hpp"

#include <cmath>

#include "host/AudioSource.hpp"
#include "host/CanvasGroup.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::UI {

namespace {

std::size_t indexOf(EAlertType type) { return static_cast<std::size_t>(type); }

// Guards the array lookups: a negative value turns into a huge index in the cast and fails this
// test too.
bool known(EAlertType type) { return indexOf(type) < AlertPanel::kAlertTypes; }

}  // namespace

void AlertPanel::Show(const std::string& message, EAlertType alertType, float delay) {
    // Silent here because OnShow plays the sound; passing true would start it before a delayed box
    // is up.
    SetMessage(message, alertType, false);
    PanelBase::Show(delay);
}

void AlertPanel::SetMessage(const std::string& message, EAlertType alertType, bool playSFX) {
    curretAlertType = alertType;
    // At most one group ends up active; a type outside the range matches no index and hides them
    // all.
    for (std::size_t i = 0; i < kAlertTypes; ++i) setActive(groups[i], i == indexOf(alertType));
    if (known(alertType) && labels[indexOf(alertType)]) labels[indexOf(alertType)]->setText(message);
    if (playSFX) PlayAlertSound();
}

void AlertPanel::PlayAlertSound() {
    host::AudioSource& source = cachedAudioSource();
    source.stop();
    source.setClip(known(curretAlertType) ? audioClips[indexOf(curretAlertType)] : nullptr);
    source.setLoop(curretAlertType == EAlertType::Progress);
    source.play();
}

void AlertPanel::SetInteractableOnCanvasGroups(const std::vector<host::CanvasGroup*>& canvasGroups,
                                               bool interactableState) {
    // Entries are used unchecked, so the list must hold no null pointers.
    for (host::CanvasGroup* group : canvasGroups) group->setInteractable(interactableState);
}

std::vector<host::CanvasGroup*> AlertPanel::canvasGroupsAround() const {
    const host::Element* parent = element().parent();
    return parent ? parent->getAllInChildren<host::CanvasGroup>(true) : std::vector<host::CanvasGroup*>{};
}

void AlertPanel::OnShow() {
    for (host::Element* widget : {titlePR, closePR, userNFPR, continuePR}) setActive(widget, false);
    setActive(panelAlert, true);
    SetInteractableOnCanvasGroups(canvasGroupsAround(), false);
    PlayAlertSound();
}

void AlertPanel::OnHide() {
    setActive(panelAlert, false);
    // All of them, whatever they were before: a panel that blocked itself is usable again.
    SetInteractableOnCanvasGroups(canvasGroupsAround(), true);
}

// Scaling by the frame time keeps the speed independent of the frame rate, and fmod keeps the
// angle under a full turn: from 350 degrees, a 0.2 s frame adds 20 and gives 10.
void AlertPanel::onUpdate() {
    if (progressIcon && progressIcon->activeInHierarchy())
        progressIcon->setLocalRotation(
            std::fmod(progressIcon->localRotation() + kSpinDegreesPerSecond * host().time().deltaTime(), 360.0f));
}

}  // namespace Orvex::Framework::UI
