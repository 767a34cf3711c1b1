#pragma once
// The overlay of the bar view: switched on by the first arrival of an attempt, off while the
// machines or the summary are up.

#include "host/Component.hpp"

namespace host {
class Animation;
class SpriteRenderer;
}  // namespace host

class Mask : public host::Component {
public:
    host::Animation* anim = nullptr;
    host::SpriteRenderer* sprite = nullptr;
    bool maskSwitch = false;

    bool MaskSwitch() const { return maskSwitch; }
    void MaskSwitch(bool value);

    void onStart() override;
    void ActivateAnimationOfMask();
};
