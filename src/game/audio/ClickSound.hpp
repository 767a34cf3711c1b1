#pragma once
// Makes its button sound when clicked: the tag "Close" or "OK" picks the closing or the
// confirming sound, any other the plain click.

#include "game/audio/FxManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Button;
}

class ClickSound : public host::Component {
public:
    using ButtonSoundDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<FxManager::soundsAvailable> OnClickSound;

    host::Button* button() const;

    void onStart() override;
    void onDestroy() override;

    void PlaySoud();
};
