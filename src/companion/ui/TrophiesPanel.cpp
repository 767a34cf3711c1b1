#include "companion/ui/TrophiesPanel.hpp"

#include <string>

#include "host/Element.hpp"
#include "host/Text.hpp"

namespace Orvex::Framework::UI {

using Managers::ZemApp;

void TrophiesPanel::readTrophies(const ZemApp::TrophiesData& trophies) {
    trophiesToShow = trophies.trophies;
    if (trophiesAmount) trophiesAmount->setText(std::to_string(trophiesToShow));
}

void TrophiesPanel::UploadTrohpies() {
    if (ZemApp* manager = ZemApp::Instance()) manager->getTrophies();
}

void TrophiesPanel::OnShow() {
    if (panelTrophies) panelTrophies->setActive(true);
}

void TrophiesPanel::Close() {
    Hide();
    if (panelTrophies) panelTrophies->setActive(false);
}

void TrophiesPanel::OnHide() {
    // Initialize starts a new game session over the running one: once the start-up has ended,
    // doing it again would throw away what the game recorded in that session.
    if (!ZemApp::isInitialized())
        if (ZemApp* manager = ZemApp::Instance()) manager->Initialize(ZemApp::internetAvailable);
    if (panelTrophies) panelTrophies->setActive(false);
}

}  // namespace Orvex::Framework::UI
