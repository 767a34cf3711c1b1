#include "game/audio/SoundtrackManager.hpp"
