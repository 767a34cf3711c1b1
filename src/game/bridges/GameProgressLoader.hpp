#pragma once
// Puts a loaded progress text into the game: the saved language into the language loader and the
// best score into the game controller, both on the given "GameManager" element. Shared by the
// device and the browser start-up bridges.

#include <string>

#include "game/core/GameProgress.hpp"

namespace host {
class Element;
}

class GameProgressLoader {
public:
    struct Loaded {
        GameProgress progress;         // the defaults when the text was empty or unreadable
        bool languageApplied = false;  // the text was a progress record, so its language was asked for
    };

    static Loaded Apply(host::Element& gameManager, const std::string& serializedGameProgress);
};
