#pragma once
// The music (or the effects) on/off button: asks the player to switch and shows the switch's
// state.

#include <vector>

#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Sprite.hpp"

namespace host {
class Button;
}

class TurnPause : public host::Component {
public:
    using ButtonSoundDelegate = void();

    inline static host::Event<> OnClicPause;
    inline static host::Event<> OnClicEffects;

    // Switches the effects instead of the music.
    bool effects = false;

    // 0 the on picture, 1 the off picture.
    std::vector<host::Sprite> Sprites;

    host::Button* button() const;

    void onStart() override;
    void onEnable() override;
    void onDestroy() override;

    void SetPause();
    // The picture follows the class-wide switch, so a button of a new scene shows it too.
    void ChangeImage();
};
