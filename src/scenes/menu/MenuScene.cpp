/*
 * Builds the main menu scene: one controller element carries the components, and one canvas
 * carries the views they show and hide. Build creates the components first, because the helpers
 * store elements in their fields and join click handlers that keep references to them. The views
 * are then created from back to front: backdrop, main view, green panel, options, levels, credits
 * and the notice on top. Everything but the backdrop and the main view starts hidden, as does the
 * group with the map, which shares the main view with the play button it can replace.
 */
#include "scenes/menu/MenuScene.hpp"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "game/core/LevelRecord.hpp"
#include "game/core/LevelTables.hpp"
#include "game/flow/GameVersion.hpp"
#include "game/flow/LevelMap.hpp"
#include "game/flow/LevelsChoice.hpp"
#include "game/flow/MainMenu.hpp"
#include "game/flow/ProgressMenu.hpp"
#include "game/languages/ChangeLanguage.hpp"
#include "game/languages/OptionsUI.hpp"
#include "game/languages/PositionFlags.hpp"
#include "host/Animation.hpp"
#include "host/Image.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/parts/GameManagerElement.hpp"
#include "scenes/parts/ScreenParts.hpp"

namespace {

using host::AnimationClip;
using host::Vec2;
using namespace ScreenParts;

// The title drops in and the play button grows into place.
void menuClip(host::Animation& anim) {
    AnimationClip entrance(MainMenu::kClip, host::WrapMode::Once);
    // The last key must match the place Build gives the logo, or the title would come to rest
    // somewhere else. The names in the clip are those of the main view's children.
    entrance.addPosition({{0, {0, -560}}, {0.6f, {0, -190}}}, "Logo");
    // The repeated key at 0.6 holds the button small until the logo has landed. Without it the
    // growth would start at 0.
    entrance.addScale({{0, {0.2f, 0.2f}}, {0.6f, {0.2f, 0.2f}}, {0.9f, {1, 1}}}, MenuScene::kPlayButton);
    anim.addClip(std::move(entrance));
    // The clip waits to be started; Build gives the animation to MainMenu for that.
    anim.setPlayAutomatically(false);
}

// A view over the green backdrop with its title and a closing button.
host::Element& view(host::Element& screen, const char* name, const char* closeName, host::Text*& title,
                    std::function<void()> close) {
    // `title` is a reference to the caller's pointer, so the new label goes straight into the
    // component's field. The label's element is named after the view: "LevelsCanvas" gets
    // "LevelsCanvasTitle".
    host::Element& e = place(screen, name, {0, 0}, kCanvasSize);
    picture(place(e, "Board", {0, 20}, {1100, 620}), "panel_board", Fit::Stretch);
    title = &languageLabel(e, std::string(name) + "Title", {0, -240}, {800, 80}, 54);
    host::Button& closer = button(e, closeName, {520, -250}, {80, 80}, "button_close", "Close");
    // Joined under the button itself, as this helper knows nothing of the component behind
    // `close`.
    closer.onClick.join(&closer, std::move(close));
    closer.setCancels(true);
    e.setActive(false);
    return e;
}

// Handlers, language files, own names and the layout's buttons are all read by the same index.
// Changing the order of one means changing the others, or a flag would choose another language
// than it shows.
void flags(host::Element& options, PositionFlags& layout, ChangeLanguage& choose) {
    host::Element& row = place(options, "Flags", {0, 40}, {1000, 440});
    const std::array<void (ChangeLanguage::*)(), 6> handlers{
        &ChangeLanguage::ActiveSpanish, &ChangeLanguage::ActiveEnglish, &ChangeLanguage::ActivePortugues,
        &ChangeLanguage::ActiveFrances, &ChangeLanguage::ActiveTzeltal, &ChangeLanguage::ActiveNahuatl};
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        // Three columns and two rows: i = 4 gives column 1 and the second row, so {0, 110}.
        const Vec2 slot{-330.0f + 330.0f * static_cast<float>(i % 3), i < 3 ? -110.0f : 110.0f};
        // A copy for the click handler to keep, since the array is gone once this function
        // returns.
        const auto handler = handlers[i];
        const std::string sprite = "flag_" + GameManagerElement::flagName(GameManagerElement::kLanguageFiles[i]);
        // The language loader finds the flag by this tag, so the flag gives the plain click.
        host::Button& flag =
            button(row, "Flag" + std::to_string(i), slot, {200, 130}, sprite, "flag" + std::to_string(i));
        flag.onClick.join(&choose, [&choose, handler] { (choose.*handler)(); });
        // A plain label, so the name stays in its own language whichever one is chosen.
        label(flag.element(), "Name", {0, 95}, {320, 50}, 34, kBold).setText(MenuScene::kOwnNames[i]);
        layout.FlagButtons[i] = &flag;
    }
}

// The map: a board with a badge per level, its number on it and its stars below.
LevelMap& levelMap(host::Element& parent) {
    host::Element& board = place(parent, MenuScene::kLevelMap, {0, -8}, {664, 116});
    picture(board, "map_board", Fit::Stretch);
    auto& map = board.add<LevelMap>();
    for (int i = 0; i < MenuScene::kMapLevels; ++i) {
        // Seven nodes of 88 run from -264 to 264 and take 616 of the board's 664, leaving 24 at
        // either side. Changing kMapLevels means changing the start or the spacing too.
        host::Element& node =
            place(board, "MapLevel" + std::to_string(i), {-264.0f + 88.0f * static_cast<float>(i), 0}, {88, 110});
        LevelMap::Node slot;
        // Badge and stars begin as locked and empty; the map keeps the images so the pictures can
        // be changed later.
        slot.badge = &picture(place(node, "Badge", {0, -16}, {62, 62}), LevelMap::kLocked);
        slot.number = &label(node, "Number", {0, -18}, {62, 50}, 32, kBold);
        // Centres at -27, 0 and 27 for three stars; another number would no longer be centred
        // under the badge. At 30 wide, neighbours overlap by 3.
        for (int k = 0; k < LevelRecord::kMostStars; ++k)
            slot.stars[static_cast<std::size_t>(k)] = &picture(
                place(node, "Star" + std::to_string(k), {-27.0f + 27.0f * static_cast<float>(k), 33}, {30, 30}),
                LevelMap::kNoStar);
        // Nodes are added in level order, so the index in the list is the level's index from 0.
        map.nodes.push_back(slot);
    }
    return map;
}

// A wide button with a picture at its left and its words on the rest.
host::Button& wayOn(host::Element& parent, const char* name, host::Vec2 at, const std::string& sprite) {
    // The captions sit 38 to the right of the centre and are 200 wide, so they start at -62 and
    // leave the left 88 of the button to its picture.
    return button(parent, name, at, {300, 96}, sprite, "OK");
}

// For a player who has come further before: the map and the two ways on, in place of the play button.
void progress(host::Element& main, ProgressMenu& ways) {
    host::Element& group = place(main, MenuScene::kProgress, {0, 0}, kCanvasSize);
    ways.progress = &group;
    ways.map = &levelMap(group);
    host::Button& again = wayOn(group, MenuScene::kStartAgainButton, {-170, 102}, "button_start_again");
    again.onClick.join(&ways, [&ways] { ways.StartAgain(); });
    ways.startAgain = &languageLabel(again.element(), "Caption", {38, 0}, {200, 80}, 30);
    host::Button& goOn = wayOn(group, MenuScene::kGoOnButton, {170, 102}, "button_go_on");
    goOn.onClick.join(&ways, [&ways] { ways.GoOn(); });
    // Half the height of the other button's caption, to leave room for the level's line below it.
    ways.goOn = &languageLabel(goOn.element(), "Caption", {38, -17}, {200, 40}, 30);
    ways.goOnLevel = &label(goOn.element(), "Level", {38, 20}, {200, 34}, 26);
    group.setActive(false);
}

// What was wrong with the level table asked for, over the whole menu until it is closed.
void notice(host::Element& screen, ProgressMenu& ways) {
    host::Element& e = place(screen, MenuScene::kNotice, {0, 0}, kCanvasSize);
    // Stops presses over the whole canvas, so the menu behind cannot be used while the notice is
    // up.
    picture(e, "panel_green", Fit::Stretch, host::layout::Presses::Stop);
    picture(place(e, "Board", {0, 0}, {1040, 620}), "panel_board", Fit::Stretch);
    ways.noticeTitle = &languageLabel(e, "Title", {0, -232}, {920, 70}, 46);
    ways.noticeTable = &label(e, "Table", {0, -172}, {920, 44}, 28, kBold);
    // Tall and aligned left, for a list of several lines.
    ways.noticeFaults = &label(e, "Faults", {0, -20}, {920, 250}, 28, {.align = host::TextAlign::Left});
    ways.noticeReplaced = &languageLabel(e, "Replaced", {0, 150}, {920, 56}, 32);
    host::Button& close = button(e, MenuScene::kCloseNotice, {0, 238}, {240, 80}, "button_green", "OK");
    label(close.element(), "Caption", {0, -3}, {200, 60}, 36, kBold).setText("OK");
    close.onClick.join(&ways, [&ways] { ways.CloseNotice(); });
    close.setCancels(true);
    e.setActive(false);
    ways.notice = &e;
}

// The options' cards of the level tables, two by two, each with its fractions drawn.
void tables(host::Element& view, LevelsChoice& choice) {
    for (std::size_t i = 0; i < LevelsChoice::kTables; ++i) {
        // Even indexes go left and odd ones right, the first two in the upper row: i = 2 gives
        // {-250, 125}. The layout holds four cards; a fifth would land on the third.
        const host::Vec2 at{i % 2 == 0 ? -250.0f : 250.0f, i < 2 ? -70.0f : 125.0f};
        // The table's name also picks its picture, so a shipped table needs a sprite named
        // "levels_" and that name.
        const std::string name(LevelTables::kShipped[i].name);
        host::Button& card = button(view, "Table" + std::to_string(i), at, {470, 170}, LevelsChoice::kCard);
        // Lets the card's picture fill the whole 470 by 170 instead of keeping its own
        // proportions.
        card.element().get<host::Image>()->setPreserveAspect(false);
        // The index is captured by value, because the loop variable is gone when the card is
        // pressed.
        card.onClick.join(&choice, [&choice, i] { choice.Choose(i); });
        choice.cards[i] = card.element().get<host::Image>();
        picture(place(card.element(), "Fractions", {-150, 0}, {140, 140}), "levels_" + name);
        choice.names[i] = &languageLabel(card.element(), "Name", {80, 0}, {270, 140}, 30);
    }
    choice.fileLine = &label(view, "File", {0, 262}, {940, 44}, 26, kBold);
}

}  // namespace

void MenuScene::Build(host::Host& host) {
    host::Element& controller = host.createElement("MainMenu");
    auto& menu = controller.add<MainMenu>();
    auto& layout = controller.add<PositionFlags>();
    auto& choose = controller.add<ChangeLanguage>();
    auto& ways = controller.add<ProgressMenu>();
    ways.menu = &menu;
    auto& choice = controller.add<LevelsChoice>();
    choice.progressMenu = &ways;

    host::Element& screen = canvas(host, "MenuScreen");
    picture(place(screen, "Backdrop", {0, 0}, kCanvasSize), "menu_backdrop", Fit::Stretch);

    host::Element& main = place(screen, kMainMenuCanvas, {0, 0}, kCanvasSize);
    menu.mainmenuCanvas = &main;
    picture(place(main, "Logo", {0, -190}, {640, 260}), "menu_logo");
    host::Button& play = button(main, kPlayButton, {0, 60}, {260, 120}, "button_play_big", "OK");
    play.onClick.join(&menu, [&menu] { menu.PlayGame(); });
    play.setFocusOnAppear(true);
    // ProgressMenu holds both this button and the group that takes its place, so it can swap them.
    ways.playButton = &play.element();
    progress(main, ways);
    menu.txtBestScore = &languageLabel(main, "BestScoreCaption", {0, 175}, {700, 60}, kCaptionSize);
    menu.bestScore = &label(main, kBestScore, {0, 240}, {400, 70}, 60, kBold);
    // For the options and the credits, false opens the view and true, passed by the closing
    // button, closes it. LevelsChoice::Open below works the other way round.
    button(main, kOptionsButton, {-540, -270}, {110, 110}, "button_options").onClick.join(&menu, [&menu] {
        menu.ConfigurationMenu(false);
    });
    button(main, kCreditsButton, {540, -270}, {110, 110}, "button_credits").onClick.join(&menu, [&menu] {
        menu.CreditsConf(false);
    });
    AudioButtons::MusicSwitch(host, &main, {540, 270});
    AudioButtons::EffectsSwitch(host, &main, {430, 270});
    label(main, "Version", {-460, 330}, {340, 36}, 20, {.align = host::TextAlign::Left}).element().add<GameVersion>();
    // Added to the main view because the clip names that view's children, the logo and the play
    // button.
    menuClip(main.add<host::Animation>());
    menu.anim = main.get<host::Animation>();

    // Created after the main view and before the other views, so it covers the first and lies
    // behind the rest.
    host::Element& green = place(screen, "GreenPanel", {0, 0}, kCanvasSize);
    picture(green, "panel_green", Fit::Stretch);
    green.setActive(false);
    menu.greenPanel = &green;

    host::Element& options =
        view(screen, kConfCanvas, kCloseOptions, menu.options, [&menu] { menu.ConfigurationMenu(true); });
    options.add<OptionsUI>();
    flags(options, layout, choose);
    menu.confCanvas = &options;
    // The levels view is reached from the options, so LevelsChoice holds both and can change from
    // one to the other.
    choice.options = &options;
    button(options, kLevelsButton, {-515, -248}, {92, 92}, "button_fractions").onClick.join(&choice, [&choice] {
        choice.Open(true);
    });
    host::Element& levels = view(screen, kLevelsCanvas, kCloseLevels, choice.title, [&choice] { choice.Open(false); });
    tables(levels, choice);
    choice.view = &levels;

    host::Element& credits =
        view(screen, kCreditsCanvas, kCloseCredits, menu.credits, [&menu] { menu.CreditsConf(true); });
    menu.creditsLine = &label(credits, "CreditsText", {0, 40}, {900, 200}, 56, kBold);
    menu.creditsCanvas = &credits;

    // Comes last so that it lies over all the other views.
    notice(screen, ways);
}

void MenuScene::Register(host::Host& host) {
    host.registerScene(GameScenes::kMenuScene, "MainMenu", &MenuScene::Build);
}
