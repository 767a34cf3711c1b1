#include "game/languages/ChangeLanguage.hpp"
