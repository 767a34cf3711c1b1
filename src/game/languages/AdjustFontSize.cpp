/*
 * Picks one of three scene-set font sizes by the name of the loaded language, on enable and after
 * a switch; without a loader the name is empty and the original size is used.
 */
#include "game/languages/AdjustFontSize.hpp"

#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

void AdjustFontSize::onEnable() {
    UpdateLanguage();
    // ReadLanguage raises this event after currentLanguage has changed, and SelectedLanguage()
    // takes the name from that field.
    join(ReadLanguage::updatedLanguage, [this] { UpdateLanguage(); });
}

void AdjustFontSize::onDisable() { leaveAll(); }

void AdjustFontSize::UpdateLanguage() {
    textToModify = element().get<host::Text>();
    if (!textToModify) return;
    host::Element* holder = host().findByName("GameManager");
    ReadLanguage* loader = holder ? holder->get<ReadLanguage>() : nullptr;
    const std::string language = loader ? loader->SelectedLanguage() : std::string();
    int size = fontSizeOriginal;
    if (language == "Tzeltal")
        size = fontSizeInTzeltal;
    else if (language == "Nahuatl")
        size = fontSizeInNahuatl;
    textToModify->setFontSize(static_cast<float>(size));
}
