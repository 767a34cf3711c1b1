/*
 * Composes the label on enable and again on finishedChange, so it shows a language loaded before
 * it was enabled as well as a later switch.
 */
#include "game/flow/VersionText.hpp"

#include "game/core/GameManager.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Platform.hpp"
#include "host/Text.hpp"

void VersionText::onEnable() {
    write();
    join(ReadLanguage::finishedChange, [this] { write(); });
}

void VersionText::onDisable() { leaveAll(); }

void VersionText::write() {
    if (auto* label = element().get<host::Text>())
        label->setText(GameManager::Language.Version + " " + host().platform().versionText());
}
