/*
 * Builds the level's canvases in code: the bar, the dispatching view with a place for the
 * machines, the mask, the controller's own screen and the summary and pause screens. UIcontroller
 * is the hub: the builders create elements and labels, and Build stores pointers to them in its
 * fields. The helpers hand labels back through reference or pointer parameters, so the controller
 * must exist before its panels and bosses are built. Several parts start inactive or disabled and
 * wait to be switched on.
 */
#include "scenes/level/LevelScene.hpp"

#include <utility>

#include "game/flow/Mask.hpp"
#include "game/flow/OrderExplanation.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Animation.hpp"
#include "host/AnimationClip.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/Text.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/level/LevelScreens.hpp"
#include "scenes/level/RestartScreen.hpp"
#include "scenes/parts/ScreenParts.hpp"

namespace {

using host::Element;
using host::Vec2;
using namespace ScreenParts;

constexpr float kMaskAlpha = 0.35f;

// A plate with one big label on it, hidden until the attempt's clock starts.
Element& panel(Element& parent, const char* name, const char* sprite, Vec2 at, host::Text*& text) {
    // The label goes straight into the caller's pointer, here a field of UIcontroller.
    Element& plate = place(parent, name, at, {260, 84});
    picture(plate, sprite, Fit::Stretch);
    text = &label(plate, "Text", {0, 0}, {240, 70}, 38, kBold);
    plate.setActive(false);
    return plate;
}

// The boss at the lower left of the machines, with a speech bubble beside him; the angry one
// says under his speech what went wrong.
Element& boss(Element& parent, const char* name, const char* sprite, host::Text*& speech, host::Text** hint = nullptr) {
    // The root spans the canvas and holds both boss and bubble, so switching it shows or hides
    // them together.
    Element& e = place(parent, name, {0, 0}, kCanvasSize);
    picture(place(e, "Boss", {-470, 180}, {300, 350}), sprite, Fit::Stretch);
    // A null hint chooses the plain bubble, whose speech gets nearly all the room; otherwise the
    // speech moves up to leave space for the hint below it.
    if (hint) {
        // Wider and reaching down to the track, clear of the machines' spouts.
        Element& bubble = place(e, "Bubble", {-30, 95}, {540, 210});
        picture(bubble, "speech_bubble", Fit::Stretch);
        speech = &label(bubble, "Speech", {0, -55}, {500, 56}, 36, kBold);
        *hint = &label(bubble, "Hint", {0, 20}, {500, 90}, 27);
    } else {
        Element& bubble = place(e, "Bubble", {-80, 90}, {440, 200});
        picture(bubble, "speech_bubble", Fit::Stretch);
        speech = &label(bubble, "Speech", {0, -10}, {380, 150}, 40, kBold);
    }
    e.setActive(false);
    return e;
}

Element& buildMask(host::Host& host) {
    Element& e = canvas(host, "Mask");
    e.setTag("Mask");
    auto& sprite = e.add<host::SpriteRenderer>();
    sprite.setSprite(host.resources().sprite("bar_mask"));
    // The renderer starts disabled and the clip does not play by itself, so building the mask
    // shows nothing yet.
    sprite.setEnabled(false);
    auto& anim = e.add<host::Animation>();
    anim.setPlayAutomatically(false);
    host::AnimationClip fade("mask");
    // Only the alpha changes, from 0 to 0.35 over 0.6 seconds; the white leaves the sprite's own
    // colours as they are.
    fade.addColor({{0.0f, host::Color{1, 1, 1, 0}}, {0.6f, host::Color{1, 1, 1, kMaskAlpha}}});
    anim.addClip(std::move(fade));
    e.add<Mask>();
    return e;
}

}  // namespace

void LevelScene::Register(host::Host& host) { host.registerScene(GameScenes::kLevelScene, "Level", Build); }

void LevelScene::Build(host::Host& host) {
    Element& bar = canvas(host, "Bar");
    picture(place(bar, "Backdrop", {0, 0}, {1280, 720}), "bar_backdrop", Fit::Stretch);
    // Places count from the canvas centre with y downwards: 200 high around 270 runs from 170 to
    // 370, just past the bottom edge at 360.
    picture(place(bar, "Counter", {0, 270}, {1280, 200}), "bar_counter", Fit::Stretch);

    Element& dispatchingView = canvas(host, "Dispatching");
    picture(place(dispatchingView, "Backdrop", {0, 0}, {1280, 720}), "bar_backdrop", Fit::Stretch);
    // The machines' template lays itself out on the canvas, so it goes under the canvas origin.
    Element& machines = place(dispatchingView, "Machines", kCanvasSize * -0.5f, {0, 0});
    dispatchingView.setActive(false);

    Element& mask = buildMask(host);

    Element& screen = canvas(host, "UIController");
    auto& ui = screen.add<UIcontroller>();
    ui.panelLevel = &panel(screen, "PanelLevel", "panel_level", {-480, -312}, ui.TextLevel);
    ui.panelScore = &panel(screen, "PanelScore", "panel_score", {-200, -312}, ui.TextScore);
    // Filled while the angry boss is built below, then passed to the pause menu's explanation, so
    // the bosses must come before that step.
    host::Text* whatWentWrong = nullptr;
    ui.faces = {&boss(screen, "HappyBoss", "boss_happy", ui.txtHappyBoss),
                &boss(screen, "AngryBoss", "boss_angry", ui.txtAngryBoss, &whatWentWrong)};
    ui.machinesPlace = &machines;

    Element& screens = canvas(host, "Screens");
    const LevelScreens::Summary summary = LevelScreens::BuildSummary(screens);
    // Takes the summary's parts, so the summary has to be built first.
    const Element& pauseMenu = LevelScreens::BuildPauseMenu(screens, summary);
    if (OrderExplanation* explanation = RestartScreen::ExplanationOf(pauseMenu)) explanation->bossHint = whatWentWrong;
    ui.nextLevelButton = summary.nextLevelButton;
    // Both the button element and its Button component may be missing; then no handler is joined.
    if (auto* next = summary.nextLevelButton ? summary.nextLevelButton->get<host::Button>() : nullptr)
        next->onClick.join(&ui, [&ui] { ui.ChangeLevel(); });
    // Set last, once all four views exist.
    ui.scenes = {&bar, &dispatchingView, summary.view, &mask};
}
