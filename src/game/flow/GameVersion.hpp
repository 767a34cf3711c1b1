#pragma once
// The same version label under its other name, used by the menu scene.

#include "game/flow/VersionText.hpp"

class GameVersion : public VersionText {};
