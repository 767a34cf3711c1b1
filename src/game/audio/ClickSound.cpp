#include "game/audio/ClickSound.hpp"
