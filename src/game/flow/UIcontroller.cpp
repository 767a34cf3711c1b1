#include "game/flow/UIcontroller.hpp"
