#include "game/flow/MainMenu.hpp"
