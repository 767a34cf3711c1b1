#pragma once
// The panel over the game that shows the recommended games (GameRecommendationsReceived online,
// PluginWrapper for the games on the device). Every close asks for fresh recommendations.

#include "companion/ui/PanelBase.hpp"

namespace host {
class Element;
}

namespace Orvex::Framework::UI {

class GameRecommendationsPanel : public PanelBase {
public:
    host::Element* panelRecomendations = nullptr;

    void OnShow() override;
    // Fresh recommendations are asked for shortly after; the panel pops out.
    void Close();
    // A hidden panel keeps no view up, so each showing lays out only the view it shows.
    void OnHide() override;
};

}  // namespace Orvex::Framework::UI
