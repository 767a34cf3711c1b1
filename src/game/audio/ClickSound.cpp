/*
 * Joins the button on its own element at start and turns each click into one OnClickSound event,
 * which FxManager plays; nothing here touches an audio source.
 */
#include "game/audio/ClickSound.hpp"

#include "host/Button.hpp"
#include "host/Element.hpp"

host::Button* ClickSound::button() const { return element().get<host::Button>(); }

void ClickSound::onStart() {
    // The join is made under this, the key onDestroy uses to remove it.
    if (host::Button* b = button()) b->onClick.join(this, [this] { PlaySoud(); });
}

// The button may outlive this component on the same element.
void ClickSound::onDestroy() {
    if (host::Button* b = button()) b->onClick.leaveAll(this);
}

void ClickSound::PlaySoud() {
    using S = FxManager::soundsAvailable;
    if (element().compareTag("Close"))
        OnClickSound.raise(S::closeButton);
    else if (element().compareTag("OK"))
        OnClickSound.raise(S::buttonOK);
    else
        OnClickSound.raise(S::clickButton);
}
