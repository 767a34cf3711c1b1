#include "game/flow/TimeController.hpp"
