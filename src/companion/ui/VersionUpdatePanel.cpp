/*
 * Puts the manager's icon on the store button whenever the panel shows, and passes the stored link
 * to the platform on a click. The link starts empty, so getLink has to run before openStore can be
 * of use.
 */
#include "companion/ui/VersionUpdatePanel.hpp"

#include "companion/managers/ZemApp.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"

namespace Orvex::Framework::UI {

void VersionUpdatePanel::OnShow() {
    if (Managers::ZemApp* manager = Managers::ZemApp::Instance()) image = manager->icon;
    if (button)
        if (auto* picture = button->element().get<host::Image>()) picture->setSprite(image);
    if (panelUpdate) panelUpdate->setActive(true);
}

void VersionUpdatePanel::getLink(const std::string& linkObtained) { link = linkObtained; }

void VersionUpdatePanel::openStore() {
    // A refused address only leaves a warning in the log.
    if (!host().platform().openUrl(link)) host().log().warning("Store page could not be opened: " + link);
}

}  // namespace Orvex::Framework::UI
