#include "game/flow/InitialController.hpp"
