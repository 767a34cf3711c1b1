#include "game/flow/Star.hpp"
