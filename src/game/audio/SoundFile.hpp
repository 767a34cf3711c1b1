#pragma once
// One entry of the effects player's list, filled by the scene; the player makes its source.

#include <memory>

#include "game/audio/FxManager.hpp"
#include "host/AudioClip.hpp"

namespace host {
class AudioSource;
}

class SoundFile {
public:
    FxManager::soundsAvailable name = FxManager::soundsAvailable::clickButton;
    std::shared_ptr<const host::AudioClip> cilp;
    float volume = 1;
    float priority = 0;  // kept as scene data; the mixer has no voice limit to apply it to
    bool loop = false;
    host::AudioSource* source = nullptr;
};
