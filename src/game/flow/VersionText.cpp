#include "game/flow/VersionText.hpp"

#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Platform.hpp"
#include "host/Text.hpp"

void VersionText::onCreate() {
    if (auto* label = element().get<host::Text>()) label->setText("Version: " + host().platform().versionText());
}
