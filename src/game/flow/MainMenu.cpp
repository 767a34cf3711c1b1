/*
 * Runs the menu scene: it takes the level and best score from the GameManager element once at
 * start, and switches between the menu and its options and credits views. Both views go through
 * showMenuOr, which keeps exactly one side and the green backdrop in step. Labels are rewritten on
 * enabling and again whenever a language has finished loading.
 */
#include "game/flow/MainMenu.hpp"

#include <string>

#include "game/core/GameManager.hpp"
#include "game/languages/ReadLanguage.hpp"
#include "host/Animation.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"

namespace {

constexpr int kLevelScene = 1;
constexpr int kTutorialScene = 3;

void setLabel(host::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

void show(host::Element* element, bool shown) {
    if (element) element->setActive(shown);
}

}  // namespace

void MainMenu::onEnable() {
    UpdateLanguage();
    join(ReadLanguage::finishedChange, [this] { UpdateLanguage(); });
}

void MainMenu::onDisable() { leaveAll(); }

void MainMenu::onStart() {
    host::Element* holder = host().findByName("GameManager");
    // When no GameManager is found, level 1 and score 0 stand, so PlayGame leads to the tutorial.
    if (const GameManager* manager = holder ? holder->get<GameManager>() : nullptr) {
        levelToStart = manager->level;
        highScore = manager->bestScore;
    }
    setLabel(bestScore, std::to_string(highScore));
    if (anim) {
        anim->setWrapMode(kClip, host::WrapMode::Once);
        anim->play(kClip);
    }
}

void MainMenu::PlayGame() { host().loadScene(levelToStart == 1 ? kTutorialScene : kLevelScene); }

void MainMenu::ConfigurationMenu(bool type) {
    // True brings the menu back and false opens the view; CreditsConf reads its argument the same
    // way.
    showMenuOr(confCanvas, type);
    // Raised after the switch, so it goes out only when the options view has just been opened.
    if (confCanvas && confCanvas->activeSelf()) activateFlagsButtons.raise();
}

void MainMenu::CreditsConf(bool type) { showMenuOr(creditsCanvas, type); }

void MainMenu::showMenuOr(host::Element* view, bool menu) {
    show(mainmenuCanvas, menu);
    show(view, !menu);
    show(greenPanel, !menu);
    if (anim && mainmenuCanvas && mainmenuCanvas->activeSelf()) anim->play(kClip);
}

void MainMenu::UpdateLanguage() {
    setLabel(txtBestScore, GameManager::Language.BestScore);
    setLabel(credits, GameManager::Language.Credits);
    setLabel(creditsLine, GameManager::Language.CreditsLine);
    setLabel(options, GameManager::Language.Options);
}
