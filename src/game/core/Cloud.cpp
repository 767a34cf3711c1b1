/*
 * Turns an attended order into the sliders prefab for the level's machine count, then raises
 * destroyedCloud, which lets CustomerButton open a cloud again; a time-out removes the cloud
 * without that event.
 */
#include "game/core/Cloud.hpp"

#include "game/core/LevelManager.hpp"
#include "game/flow/Timer.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"

void Cloud::onStart() { cloudIsShown.raise(); }

void Cloud::AttendOrder() {
    if (LevelManager::n_machines == 3)
        host().instantiate("Prefabs/3Sliders");
    else if (LevelManager::n_machines == 4)
        host().instantiate("Prefabs/4Sliders");
    destroyedCloud.raise();
    element().destroy();
}

void Cloud::onEnable() {
    join(Timer::timeOut, [this] { TimeOut(); });
}

void Cloud::onDisable() { leaveAll(); }

void Cloud::TimeOut() { element().destroy(); }
