#include "game/bridges/LoaderPlatform.hpp"

#include "game/bridges/UserDataManager.hpp"
#include "host/Element.hpp"

void LoaderPlatform::onCreate() {
    if (auto* bridge = element().get<ZemAppExamples::UserDataManager>()) bridge->setEnabled(true);
}
