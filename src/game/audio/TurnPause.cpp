#include "game/audio/TurnPause.hpp"
