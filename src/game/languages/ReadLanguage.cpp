#include "game/languages/ReadLanguage.hpp"
