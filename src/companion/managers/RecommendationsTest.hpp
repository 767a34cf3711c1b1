#pragma once
// A developer's panel with buttons for the companion's recommendations and trophies entry
// points and two labels that tell their state.

#include "host/Component.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::Managers {

class RecommendationsTest : public host::Component {
public:
    // ---- scene data
    host::Text* estaActivo = nullptr;
    host::Text* hayRecomendaciones = nullptr;

    void ShowRecommendatios();
    void ShowTrophies();
    void IsActive();
    void Recommendations();
};

}  // namespace Orvex::Framework::Managers
