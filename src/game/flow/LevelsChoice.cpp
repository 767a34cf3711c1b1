/*
 * Lets one of the shipped level tables be picked and keeps the cards in step with the table being
 * played. Choose hands the table's name to LevelProgress, then redraws through UpdateLanguage,
 * which reads the played table back from LevelProgress, so the marked card follows that state and
 * not the click. The same redraw runs when the view opens and when a language change finishes.
 */
#include "game/flow/LevelsChoice.hpp"

#include <filesystem>
#include <string>

#include "game/core/GameManager.hpp"
#include "game/core/LevelProgress.hpp"
#include "game/flow/ProgressMenu.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/Text.hpp"

void LevelsChoice::onEnable() {
    join(ReadLanguage::finishedChange, [this] { UpdateLanguage(); });
}

void LevelsChoice::onDisable() { leaveAll(); }

void LevelsChoice::Open(bool open) {
    if (view) view->setActive(open);
    if (options) options->setActive(!open);
    if (open) UpdateLanguage();
}

void LevelsChoice::Choose(std::size_t table) {
    LevelProgress* levels = LevelProgress::Find(host());
    // Without a LevelProgress in the scene, or with an index past the shipped tables, nothing
    // changes.
    if (!levels || table >= kTables) return;
    levels->Choose(LevelTables::kShipped[table].name);
    UpdateLanguage();
    if (progressMenu) progressMenu->Refresh();
}

void LevelsChoice::UpdateLanguage() {
    const LanguageManager& texts = GameManager::Language;
    if (title) title->setText(texts.Fractions);
    LevelProgress* levels = LevelProgress::Find(host());
    // With no LevelProgress the standard table's card is the one marked.
    const std::string played = levels ? levels->Played().name : std::string(LevelTables::kStandard);
    for (std::size_t i = 0; i < kTables; ++i) {
        if (names[i]) names[i]->setText(i < texts.TableNames.size() ? texts.TableNames[i] : std::string());
        if (cards[i])
            cards[i]->setSprite(
                host().resources().sprite(LevelTables::kShipped[i].name == played ? kChosenCard : kCard));
    }
    // A played name that matches no shipped table means the levels came from a file; the line then
    // shows only the file name, without its folders.
    const bool fromFile = !LevelTables::Find(played);
    if (fileLine) {
        fileLine->element().setActive(fromFile);
        if (fromFile && levels)
            fileLine->setText(texts.TableFromFile + ": " +
                              std::filesystem::path(levels->Played().asked).filename().string());
    }
}
