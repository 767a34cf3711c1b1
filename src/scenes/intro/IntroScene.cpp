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
#include "scenes/parts/GlassPicture.hpp"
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

// Where the speakers' heads are, as the characters' picture stands once they have walked in.
constexpr Vec2 kBoss{-385, 20};
constexpr Vec2 kGirl{-530, 110};
constexpr Vec2 kCat{-245, 110};

// The bubbles' pictures: the tail's tip as a share of the width, and the share of the height
// that is the body above the tail.
constexpr float kShortTip = 110.0f / 520.0f;
constexpr float kTallTip = 70.0f / 520.0f;
constexpr float kShortBody = 132.0f / 160.0f;
constexpr float kTallBody = 132.0f / 300.0f;

// One bubble per speaker and sort of line, in the order of InitialController::kBubbleOfLine.
struct Bubble {
    Vec2 speaker;
    Vec2 size;
    bool tall;
    float pictureRoom = 0;  // at the bubble's right, for the example order's glasses
};
constexpr std::array<Bubble, 5> kBubbles{{
    {kBoss, {820, 160}, false},
    {kGirl, {620, 300}, true},
    {kGirl, {760, 400}, true, 280},
    {kCat, {640, 300}, true},
    {kBoss, {940, 180}, false},
}};

// The intro's example order drawn as it reads: a little glass per flavour, filled with its
// fraction, and the fraction under it.
void examplePictures(host::Element& bubble, Vec2 at) {
    using namespace ScreenParts;
    struct Part {
        int flavour;
        float amount;
        const char* text;
    };
    constexpr Part kParts[] = {{0, 0.25f, "1/4"}, {1, 0.5f, "1/2"}, {2, 0.25f, "1/4"}};
    host::Element& row = place(bubble, IntroScene::kExample, at, {300, 150});
    for (std::size_t i = 0; i < std::size(kParts); ++i) {
        const Part& p = kParts[i];
        const float x = -100.0f + 100.0f * static_cast<float>(i);
        GlassPicture glass = GlassPicture::Build(row, kFlavourNames[static_cast<std::size_t>(p.flavour)], {x, -12}, 1,
                                                 p.flavour + 1, {});
        glass.glass->setLocalScale({0.5f, 0.5f});
        glass.measure->setActive(false);
        glass.layers[static_cast<std::size_t>(p.flavour)]->setFillAmount(p.amount);
        label(row, std::string("Amount") + std::to_string(i), {x, 60}, {90, 34}, 28, kBold).setText(p.text);
    }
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

    for (std::size_t i = 0; i < kBubbles.size(); ++i) {
        const Bubble& b = kBubbles[i];
        const Vec2 size = b.size;
        // The tail's tip, a fixed share of the picture, lands above the speaker's head.
        const float tipX = b.tall ? kTallTip : kShortTip;
        const Vec2 at{b.speaker.x - tipX * size.x + size.x / 2, b.speaker.y - size.y / 2};
        host::Element& bubble = place(view, IntroScene::kDialog + std::to_string(i), at, size);
        picture(bubble, b.tall ? "intro_bubble_tall" : "intro_bubble", Fit::Stretch);
        // The text sits in the bubble's body, above the tail.
        const float body = size.y * (b.tall ? kTallBody : kShortBody);
        const float textWidth = size.x - 60 - b.pictureRoom;
        host::Text& line = languageLabel(bubble, "Text", {-b.pictureRoom / 2, -size.y / 2 + body / 2},
                                         {textWidth, body - 20}, IntroScene::kBubbleTextSize);
        if (b.pictureRoom > 0) examplePictures(bubble, {size.x / 2 - 30 - b.pictureRoom / 2, -size.y / 2 + body / 2});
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
