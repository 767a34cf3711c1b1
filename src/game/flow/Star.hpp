#pragma once
// A summary star: turns once through its animator's states, sounds, and reports that it is done.

#include "game/audio/FxManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"
#include "host/Task.hpp"

namespace host {
class Animator;
}

class Star : public host::Component {
public:
    using DelegateStar = void();
    using FxSoundsCriptexDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<> finishRotate;
    inline static host::Event<FxManager::soundsAvailable> FxSound;

    host::Animator* anim = nullptr;

    void onStart() override;

    host::Task Rotate();
};
