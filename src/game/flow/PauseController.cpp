#include "game/flow/PauseController.hpp"
