#include "game/audio/FxManager.hpp"
