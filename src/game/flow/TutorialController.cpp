#include "game/flow/TutorialController.hpp"
