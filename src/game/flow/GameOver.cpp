#include "game/flow/GameOver.hpp"
