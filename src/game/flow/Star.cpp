/*
 * Drives the animator's flags along a fixed timeline started in onStart, then reports through
 * events shared by the whole class.
 */
#include "game/flow/Star.hpp"

#include "host/Animator.hpp"
#include "host/Element.hpp"

void Star::onStart() {
    anim = element().get<host::Animator>();
    startTask(Rotate());
}

// Counted from the start: StarOne at 0.1 s, StarTwo from 1.1 to 2.85, the sound at 3.85,
// finishRotate at 3.95.
host::Task Star::Rotate() {
    auto flag = [this](const char* name, bool on) {
        if (anim) anim->setBool(name, on);
    };
    co_await host::seconds(0.1f);
    flag("StarOne", true);
    co_await host::seconds(1.0f);
    flag("StarTwo", true);
    co_await host::seconds(1.75f);
    flag("StarTwo", false);
    co_await host::seconds(1.0f);
    flag("StarOne", false);
    FxSound.raise(FxManager::soundsAvailable::star);
    co_await host::seconds(0.1f);
    flag("StarIdle", true);
    finishRotate.raise();
}
