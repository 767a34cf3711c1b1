/*
 * Shows and hides the recommendations content, and tells the online view, reached through
 * ZemAppUI, when to refresh and when to take its entries down.
 */
#include "companion/ui/GameRecommendationsPanel.hpp"

#include "companion/ui/GameRecommendationsReceived.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Element.hpp"

namespace Orvex::Framework::UI {

namespace {

// Null when there is no root UI or it has no online view; the callers then skip that step.
GameRecommendationsReceived* online() {
    ZemAppUI* root = ZemAppUI::Instance();
    return root ? root->gameRecommendationsReceived : nullptr;
}

}  // namespace

void GameRecommendationsPanel::OnShow() { setActive(panelRecomendations, true); }

void GameRecommendationsPanel::Close() {
    if (GameRecommendationsReceived* received = online()) received->UpdateRecommendations();
    Hide();
    setActive(panelRecomendations, false);
}

// Clearing the entries here rather than in Close also covers a hide that did not come through
// Close.
void GameRecommendationsPanel::OnHide() {
    if (GameRecommendationsReceived* received = online()) received->HideObjects();
}

}  // namespace Orvex::Framework::UI
