#pragma once
// The summary's star ("Prefabs/Star") and the game-over screen ("Prefabs/GameOver").

#include <string_view>

#include "game/flow/FinalPanel.hpp"

namespace host {
class Element;
class Host;
}  // namespace host

class SummaryTemplates {
public:
    static constexpr std::string_view kStar = FinalPanel::kStarTemplate;
    static constexpr std::string_view kGameOver = "Prefabs/GameOver";

    static void Register(host::Host& host);
    // A star as the summary creates it: an empty star that turns and settles; the summary lights
    // the earned ones.
    static void BuildStar(host::Element& root);
    // The farewell over the whole canvas, with the button back to the menu.
    static void BuildGameOver(host::Element& root);
};
