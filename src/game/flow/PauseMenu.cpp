#include "game/flow/PauseMenu.hpp"
