#include "game/bridges/LoaderPlatform.hpp"

#include "game/bridges/DataComm.hpp"
#include "game/bridges/UserDataManager.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Platform.hpp"

void LoaderPlatform::onCreate() {
    auto* device = element().get<ZemAppExamples::UserDataManager>();
    if (host().platform().kind() != host::PlatformKind::WebGL) {
        if (device) device->setEnabled(true);
        return;
    }
    if (device) {
        device->CreateCompanion();
        // The page's bridge shows the intro alone; its backdrop, as the device's bridge would.
        if (device->Background) device->Background->setActive(true);
    }
    if (auto* page = element().get<DataComm>()) page->setEnabled(true);
}
