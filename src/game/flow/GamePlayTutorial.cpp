#include "game/flow/GamePlayTutorial.hpp"
