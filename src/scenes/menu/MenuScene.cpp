#include "scenes/menu/MenuScene.hpp"

#include <array>
#include <functional>
#include <string>
#include <utility>

#include "game/flow/GameVersion.hpp"
#include "game/flow/MainMenu.hpp"
#include "game/languages/ChangeLanguage.hpp"
#include "game/languages/OptionsUI.hpp"
#include "game/languages/PositionFlags.hpp"
#include "host/Animation.hpp"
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
    entrance.addPosition({{0, {0, -560}}, {0.6f, {0, -190}}}, "Logo");
    entrance.addScale({{0, {0.2f, 0.2f}}, {0.6f, {0.2f, 0.2f}}, {0.9f, {1, 1}}}, MenuScene::kPlayButton);
    anim.addClip(std::move(entrance));
    anim.setPlayAutomatically(false);
}

// A view over the green backdrop with its title and a closing button.
host::Element& view(host::Element& screen, const char* name, const char* closeName, host::Text*& title,
                    std::function<void()> close) {
    host::Element& e = place(screen, name, {0, 0}, kCanvasSize);
    picture(place(e, "Board", {0, 20}, {1100, 620}), "panel_board", Fit::Stretch);
    title = &languageLabel(e, std::string(name) + "Title", {0, -240}, {800, 80}, 54);
    host::Button& closer = button(e, closeName, {520, -250}, {80, 80}, "button_close", "Close");
    closer.onClick.join(&closer, std::move(close));
    e.setActive(false);
    return e;
}

void flags(host::Element& options, PositionFlags& layout, ChangeLanguage& choose) {
    host::Element& row = place(options, "Flags", {0, 40}, {1000, 440});
    const std::array<void (ChangeLanguage::*)(), 6> handlers{
        &ChangeLanguage::ActiveSpanish, &ChangeLanguage::ActiveEnglish, &ChangeLanguage::ActivePortugues,
        &ChangeLanguage::ActiveFrances, &ChangeLanguage::ActiveTzeltal, &ChangeLanguage::ActiveNahuatl};
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        const Vec2 slot{-330.0f + 330.0f * static_cast<float>(i % 3), i < 3 ? -110.0f : 110.0f};
        const auto handler = handlers[i];
        const std::string sprite = "flag_" + GameManagerElement::flagName(GameManagerElement::kLanguageFiles[i]);
        // The language loader finds the flag by this tag, so the flag gives the plain click.
        host::Button& flag =
            button(row, "Flag" + std::to_string(i), slot, {200, 130}, sprite, "flag" + std::to_string(i));
        flag.onClick.join(&choose, [&choose, handler] { (choose.*handler)(); });
        label(flag.element(), "Name", {0, 95}, {320, 50}, 34, kBold).setText(MenuScene::kOwnNames[i]);
        layout.FlagButtons[i] = &flag;
    }
}

}  // namespace

void MenuScene::Build(host::Host& host) {
    host::Element& controller = host.createElement("MainMenu");
    auto& menu = controller.add<MainMenu>();
    auto& layout = controller.add<PositionFlags>();
    auto& choose = controller.add<ChangeLanguage>();

    host::Element& screen = canvas(host, "MenuScreen");
    picture(place(screen, "Backdrop", {0, 0}, kCanvasSize), "menu_backdrop", Fit::Stretch);

    host::Element& main = place(screen, kMainMenuCanvas, {0, 0}, kCanvasSize);
    menu.mainmenuCanvas = &main;
    picture(place(main, "Logo", {0, -190}, {640, 260}), "menu_logo");
    button(main, kPlayButton, {0, 60}, {260, 120}, "button_play_big", "OK").onClick.join(&menu, [&menu] {
        menu.PlayGame();
    });
    menu.txtBestScore = &languageLabel(main, "BestScoreCaption", {0, 175}, {700, 60}, kCaptionSize);
    menu.bestScore = &label(main, kBestScore, {0, 240}, {400, 70}, 60, kBold);
    button(main, kOptionsButton, {-540, -270}, {110, 110}, "button_options").onClick.join(&menu, [&menu] {
        menu.ConfigurationMenu(false);
    });
    button(main, kCreditsButton, {540, -270}, {110, 110}, "button_credits").onClick.join(&menu, [&menu] {
        menu.CreditsConf(false);
    });
    AudioButtons::MusicSwitch(host, &main, {540, 270});
    label(main, "Version", {-460, 330}, {340, 36}, 20, {.align = host::TextAlign::Left}).element().add<GameVersion>();
    menuClip(main.add<host::Animation>());
    menu.anim = main.get<host::Animation>();

    host::Element& green = place(screen, "GreenPanel", {0, 0}, kCanvasSize);
    picture(green, "panel_green", Fit::Stretch);
    green.setActive(false);
    menu.greenPanel = &green;

    host::Element& options =
        view(screen, kConfCanvas, kCloseOptions, menu.options, [&menu] { menu.ConfigurationMenu(true); });
    options.add<OptionsUI>();
    flags(options, layout, choose);
    menu.confCanvas = &options;

    host::Element& credits =
        view(screen, kCreditsCanvas, kCloseCredits, menu.credits, [&menu] { menu.CreditsConf(true); });
    label(credits, "CreditsText", {0, 40}, {900, 200}, 56, kBold).setText(kCreditsText);
    menu.creditsCanvas = &credits;
}

void MenuScene::Register(host::Host& host) {
    host.registerScene(GameScenes::kMenuScene, "MainMenu", &MenuScene::Build);
}
