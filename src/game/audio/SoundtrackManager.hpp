#pragma once
// Music player: plays the theme the screens ask for on one looping source, and keeps silent
// while the player has switched the music off. The switch is kept in the settings.

#include <memory>
#include <vector>

#include "host/AudioClip.hpp"
#include "host/Component.hpp"

namespace host {
class AudioSource;
}

class SoundtrackManager : public host::Component {
public:
    enum class tracksAvailable {
        menuTheme = 0,
        tutorialTheme = 1,
        gameplayTheme = 2,
    };

    struct musicalTheme {
        tracksAvailable name = tracksAvailable::menuTheme;
        std::shared_ptr<const host::AudioClip> trackFile;
        float volume = 1;
    };

    // Class-wide for the whole run: the player has switched the music off.
    inline static bool onPause = false;
    static constexpr const char* kSetting = "music";
    host::AudioSource* audioSource = nullptr;
    std::vector<musicalTheme> musicThemes;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void PlayMusic(tracksAvailable name);
    void PauseMusic();
};
