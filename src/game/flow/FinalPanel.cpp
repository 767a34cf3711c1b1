#include "game/flow/FinalPanel.hpp"
