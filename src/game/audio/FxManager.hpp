#pragma once
// Sound-effects player: plays the named effects other components ask for through their sound
// events, unless the player has switched the effects off (kept in the settings). One lives for
// the whole run; a later one removes its own element.

#include <vector>

#include "host/Component.hpp"

class SoundFile;

class FxManager : public host::Component {
public:
    enum class soundsAvailable {
        clickButton = 0,
        closeButton = 1,
        buttonOK = 2,
        filled = 3,
        star = 4,
        cashRegister = 5,
        correct = 6,
        wrong = 7,
    };

    inline static FxManager* instance = nullptr;
    // Class-wide for the whole run: the player has switched the effects off.
    inline static bool muted = false;
    static constexpr const char* kSetting = "effects";
    std::vector<SoundFile> soundFxs;

    FxManager();
    ~FxManager() override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void PlaySound(soundsAvailable name);
    void StopSound(soundsAvailable name);
    // Switches the effects off or on again; switching off silences any still sounding.
    void SwitchEffects();

private:
    SoundFile* find(soundsAvailable name);
    // Makes the effects' samples not made yet, one a frame from the second frame on: the first
    // frame does not wait for them, and no effect costs a frame when it is first played.
    host::Task MakeSounds();
};
