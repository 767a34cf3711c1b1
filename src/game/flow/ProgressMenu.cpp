/*
 * Settles the level to continue from and shows the matching way in. Refresh takes the higher of
 * the record's reached level and the running game's level, keeps it in goOnLevel_, and switches
 * between the play button and the map. UpdateLanguage writes the labels from that value, so it
 * runs last in Refresh and again after a language change. GoOn and StartAgain set the level in the
 * game and the main menu before PlayGame.
 */
#include "game/flow/ProgressMenu.hpp"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>

#include "game/core/GameManager.hpp"
#include "game/core/LevelProgress.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/flow/MainMenu.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

namespace {

void setLabel(host::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

void show(host::Element* element, bool shown) {
    if (element) element->setActive(shown);
}

GameManager* gameManager(const host::Host& host) {
    host::Element* holder = host.findByName("GameManager");
    return holder ? holder->get<GameManager>() : nullptr;
}

}  // namespace

void ProgressMenu::onEnable() {
    join(ReadLanguage::finishedChange, [this] { UpdateLanguage(); });
}

void ProgressMenu::onDisable() { leaveAll(); }

void ProgressMenu::onStart() { Refresh(); }

void ProgressMenu::Refresh() {
    LevelProgress* levels = LevelProgress::Find(host());
    const GameManager* manager = gameManager(host());
    const LevelRecord::Table record = levels ? levels->Record() : LevelRecord::Table{};
    // A player back from a level of this run goes on from it, with the stars it has left.
    goOnLevel_ = std::max(record.reached, manager ? manager->level : 1);
    // The record alone decides which way in shows: reached 3 gives the map, reached 1 the play
    // button.
    const bool further = record.reached > 1;
    show(playButton, !further);
    show(progress, further);
    if (further && map) map->Show(record, goOnLevel_);
    show(notice, levels && levels->RefusalPending());
    UpdateLanguage();
}

void ProgressMenu::UpdateLanguage() {
    const LanguageManager& texts = GameManager::Language;
    setLabel(goOn, texts.GoOn);
    setLabel(goOnLevel, texts.Level + " " + std::to_string(goOnLevel_));
    setLabel(startAgain, texts.StartAgain);
    setLabel(noticeTitle, texts.TableRefused);
    setLabel(noticeReplaced, texts.TableReplaced);
    LevelProgress* levels = LevelProgress::Find(host());
    // The labels above are set either way; the table's name and faults are read only while a
    // refusal is pending.
    if (!levels || !levels->RefusalPending()) return;
    const LevelTables::Loaded& played = levels->Played();
    setLabel(noticeTable, std::filesystem::path(played.asked).filename().string());
    std::string faults;
    const std::size_t listed = std::min(played.faults.size(), static_cast<std::size_t>(kFaultsShown));
    for (std::size_t i = 0; i < listed; ++i) faults += (i ? "\n" : "") + played.faults[i];
    // Six faults with a limit of four end in the line (+2); with four or fewer no count is added.
    if (played.faults.size() > listed) faults += "\n(+" + std::to_string(played.faults.size() - listed) + ")";
    setLabel(noticeFaults, faults);
}

void ProgressMenu::GoOn() {
    if (!menu) return;
    GameManager* manager = gameManager(host());
    // NewGame runs only when the level differs, so a game already at goOnLevel_ goes on as it
    // stands.
    if (manager && manager->level != goOnLevel_) manager->NewGame(goOnLevel_);
    menu->levelToStart = goOnLevel_;
    menu->PlayGame();
}

void ProgressMenu::StartAgain() {
    if (!menu) return;
    GameManager* manager = gameManager(host());
    if (manager && manager->level != 1) manager->NewGame(1);
    menu->levelToStart = 1;
    menu->PlayGame();
}

void ProgressMenu::CloseNotice() {
    // The notice is hidden even when no LevelProgress is found to be told.
    if (LevelProgress* levels = LevelProgress::Find(host())) levels->RefusalSeen();
    show(notice, false);
}
