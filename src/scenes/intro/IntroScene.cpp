#include "scenes/intro/IntroScene.hpp"

#include <array>
#include <string>
#include <utility>

#include "companion/ui/ZemAppTemplate.hpp"
#include "game/bridges/DataComm.hpp"
#include "game/bridges/LoaderPlatform.hpp"
#include "game/bridges/UserDataManager.hpp"
#include "game/flow/InitialController.hpp"
#include "game/flow/NextSceneLoader.hpp"
#include "host/Animation.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/parts/AudioElement.hpp"
#include "scenes/parts/GameManagerElement.hpp"
#include "scenes/parts/ScreenParts.hpp"

namespace {

using host::AnimationClip;
using host::Vec2;
using ZemAppExamples::UserDataManager;

struct Screens {
    host::Element* background;
    host::Element* introCanvas;
};

// The characters walk in from the left, then sway gently while they talk.
void characterClips(host::Animation& anim, Vec2 standing) {
    AnimationClip enter(InitialController::kEnterClip, host::WrapMode::Once);
    enter.addPosition({{0, {standing.x - 700, standing.y}}, {1.2f, standing}});
    anim.addClip(std::move(enter));
    // The first press may cut the walk short; idling starts from where they stand.
    AnimationClip idle(InitialController::kIdleClip, host::WrapMode::Loop);
    idle.addPosition({{0, standing}, {1.6f, standing}});
    idle.addScale({{0, {1, 1}}, {0.8f, {1.03f, 0.98f}}, {1.6f, {1, 1}}});
    anim.addClip(std::move(idle));
    anim.setPlayAutomatically(false);
}

// The start button pulses until the first press.
void buttonClip(host::Animation& anim) {
    AnimationClip pulse(InitialController::kButtonClip, host::WrapMode::Loop);
    pulse.addScale({{0, {1, 1}}, {0.4f, {1.12f, 1.12f}}, {0.8f, {1, 1}}});
    anim.addClip(std::move(pulse));
    anim.setPlayAutomatically(false);
}

Screens buildScreens(host::Host& host, InitialController& intro) {
    using namespace ScreenParts;
    host::Element& screen = canvas(host, "IntroScreen");
    host::Element& background = place(screen, IntroScene::kBackground, {0, 0}, kCanvasSize);
    picture(background, "intro_backdrop", Fit::Stretch);
    background.setActive(false);

    host::Element& view = place(screen, IntroScene::kIntroCanvas, {0, 0}, kCanvasSize);
    view.setActive(false);

    const Vec2 standing{-400, 150};
    host::Element& characters = place(view, IntroScene::kCharacters, standing, {480, 320});
    picture(characters, "intro_characters");
    characterClips(characters.add<host::Animation>(), standing);
    characters.setActive(false);
    intro.characters = &characters;

    // The first bubble holds six lines in turn, so it is the widest; the other four fill in
    // beside the characters.
    const std::array<Vec2, 5> at{{{120, -270}, {40, -95}, {440, -95}, {40, 70}, {440, 70}}};
    const std::array<Vec2, 5> size{{{900, 140}, {390, 150}, {390, 150}, {390, 150}, {390, 150}}};
    for (std::size_t i = 0; i < at.size(); ++i) {
        host::Element& bubble = place(view, IntroScene::kDialog + std::to_string(i), at[i], size[i]);
        picture(bubble, "intro_bubble", Fit::Stretch);
        host::Text& line =
            languageLabel(bubble, "Text", {0, 0}, {size[i].x - 60, size[i].y - 24}, IntroScene::kBubbleTextSize);
        bubble.setActive(false);
        intro.dialogs[i] = &bubble;
        intro.txtDialogs[i] = &line;
    }

    host::Button& start = button(view, IntroScene::kStartButton, {250, 260}, {120, 120}, "button_start", "OK");
    start.onClick.join(&intro, [&intro] { intro.InitialKinetics(); });
    buttonClip(start.element().add<host::Animation>());
    start.element().setActive(false);
    intro.startButton = &start.element();

    host::Button& skip = button(view, IntroScene::kSkipButton, {540, 310}, {160, 70}, "button_skip");
    skip.onClick.join(&intro, [&intro] { intro.SkipKinetics(); });
    skip.element().setActive(false);
    intro.skipButton = &skip.element();
    return {&background, &view};
}

// A later visit points the surviving bridge at this visit's screens and runs its enabling hook
// again, which is the reload of a later visit. The bridge the platform left off stays off.
void rebindBridges(host::Element& gameManager, const Screens& screens) {
    if (auto* bridge = gameManager.get<UserDataManager>(); bridge && bridge->enabled()) {
        bridge->initialCanvas = screens.introCanvas;
        bridge->Background = screens.background;
        bridge->setEnabled(false);
        bridge->setEnabled(true);
    }
    if (auto* bridge = gameManager.get<DataComm>(); bridge && bridge->enabled()) {
        bridge->initialCanvas = screens.introCanvas;
        bridge->setEnabled(false);
        bridge->setEnabled(true);
    }
}

}  // namespace

void IntroScene::Build(host::Host& host) {
    // A later visit finds the controller of the first one still alive: it keeps level and score,
    // so no second one may join the game's events.
    host::Element* surviving = host.findByName(GameManagerElement::kName);
    host::Element& gameManager = surviving ? *surviving : GameManagerElement::Build(host);
    if (!surviving) AudioElement::Build(host);

    host::Element& controllerElement = host.createElement(InitialController::kName);
    auto& intro = controllerElement.add<InitialController>();
    const Screens screens = buildScreens(host, intro);

    if (surviving) {
        rebindBridges(gameManager, screens);
    } else {
        // Both bridges stay off until their switch, LoaderPlatform, turns on the platform's.
        auto& device = gameManager.add<UserDataManager>();
        device.setEnabled(false);
        device.initialCanvas = screens.introCanvas;
        device.Background = screens.background;
        device.ZemAppGO = std::string(Orvex::Framework::UI::ZemAppTemplate::kPath);
        auto& browser = gameManager.add<DataComm>();
        browser.setEnabled(false);
        browser.initialCanvas = screens.introCanvas;
        gameManager.add<LoaderPlatform>();
    }
    if (surviving) controllerElement.add<NextSceneLoader>().nextSceneIndex = GameScenes::kMenuScene;
}

void IntroScene::Register(host::Host& host) {
    host.registerScene(GameScenes::kIntroScene, "Intro", &IntroScene::Build);
}
