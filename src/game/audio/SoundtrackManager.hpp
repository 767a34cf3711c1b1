#pragma once
// Music player.
// Its behaviour comes with a later issue; for now it declares the themes every screen shares.

#include "host/Component.hpp"

class SoundtrackManager : public host::Component {
public:
    enum class tracksAvailable {
        menuTheme = 0,
        tutorialTheme = 1,
        gameplayTheme = 2,
    };
};
