#include "game/flow/Timer.hpp"
