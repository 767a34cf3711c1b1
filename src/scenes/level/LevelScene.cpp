#include "scenes/level/LevelScene.hpp"

#include <string>

#include "game/flow/Mask.hpp"
#include "game/flow/UIcontroller.hpp"
#include "host/Animation.hpp"
#include "host/AnimationClip.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Image.hpp"
#include "host/Resources.hpp"
#include "host/SpriteRenderer.hpp"
#include "host/Text.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/level/LevelScreens.hpp"
#include "scenes/prefabs/PrefabParts.hpp"

namespace {

using host::Element;
using host::Vec2;
using PrefabParts::place;

constexpr unsigned kOutline = 0x3D2C4E;
constexpr float kMaskAlpha = 0.35f;

Element& canvasFrame(host::Host& host, const char* name) {
    Element& e = host.createElement(name);
    e.setLocalPosition({host::Host::kCanvasWidth / 2, host::Host::kCanvasHeight / 2});
    e.setSize({host::Host::kCanvasWidth, host::Host::kCanvasHeight});
    return e;
}

host::Image& picture(Element& e, const std::string& sprite) {
    auto& image = e.add<host::Image>();
    image.setSprite(e.host().resources().sprite(sprite));
    image.setRaycastTarget(false);
    return image;
}

host::Text& label(Element& e, float size) {
    auto& text = e.add<host::Text>();
    text.setFontSize(size);
    text.setBold(true);
    text.setColor(host::Color::hex(kOutline));
    return text;
}

// A plate with one big label on it, hidden until the attempt's clock starts.
Element& panel(Element& parent, const char* name, const char* sprite, Vec2 at, host::Text*& text) {
    Element& plate = place(parent, name, at, {260, 84});
    picture(plate, sprite);
    text = &label(place(plate, "Text", {0, 0}, {240, 70}), 38);
    plate.setActive(false);
    return plate;
}

// The boss at the lower left of the machines, with a speech bubble beside him.
Element& boss(Element& parent, const char* name, const char* sprite, host::Text*& speech) {
    Element& e = place(parent, name, {0, 0}, {host::Host::kCanvasWidth, host::Host::kCanvasHeight});
    picture(place(e, "Boss", {-470, 180}, {300, 350}), sprite);
    Element& bubble = place(e, "Bubble", {-80, 90}, {440, 200});
    picture(bubble, "speech_bubble");
    speech = &label(place(bubble, "Speech", {0, -10}, {380, 150}), 40);
    e.setActive(false);
    return e;
}

Element& buildMask(host::Host& host) {
    Element& e = canvasFrame(host, "Mask");
    e.setTag("Mask");
    auto& sprite = e.add<host::SpriteRenderer>();
    sprite.setSprite(host.resources().sprite("bar_mask"));
    sprite.setEnabled(false);
    auto& anim = e.add<host::Animation>();
    anim.setPlayAutomatically(false);
    host::AnimationClip fade("mask");
    fade.addColor({{0.0f, host::Color{1, 1, 1, 0}}, {0.6f, host::Color{1, 1, 1, kMaskAlpha}}});
    anim.addClip(std::move(fade));
    e.add<Mask>();
    return e;
}

}  // namespace

void LevelScene::Register(host::Host& host) { host.registerScene(GameScenes::kLevelScene, "Level", Build); }

void LevelScene::Build(host::Host& host) {
    Element& bar = canvasFrame(host, "Bar");
    picture(place(bar, "Backdrop", {0, 0}, {1280, 720}), "bar_backdrop");
    picture(place(bar, "Counter", {0, 270}, {1280, 200}), "bar_counter");

    Element& dispatchingView = canvasFrame(host, "Dispatching");
    picture(place(dispatchingView, "Backdrop", {0, 0}, {1280, 720}), "bar_backdrop");
    // The machines' template lays itself out on the canvas, so it goes under the canvas origin.
    Element& machines = place(dispatchingView, "Machines", {-host::Host::kCanvasWidth / 2, -host::Host::kCanvasHeight / 2},
                              {0, 0});
    dispatchingView.setActive(false);

    Element& mask = buildMask(host);

    Element& screen = canvasFrame(host, "UIController");
    auto& ui = screen.add<UIcontroller>();
    ui.panelLevel = &panel(screen, "PanelLevel", "panel_level", {-480, -312}, ui.TextLevel);
    ui.panelScore = &panel(screen, "PanelScore", "panel_score", {-200, -312}, ui.TextScore);
    ui.faces = {&boss(screen, "HappyBoss", "boss_happy", ui.txtHappyBoss),
                &boss(screen, "AngryBoss", "boss_angry", ui.txtAngryBoss)};
    ui.machinesPlace = &machines;

    Element& screens = canvasFrame(host, "Screens");
    const LevelScreens::Summary summary = LevelScreens::BuildSummary(screens);
    LevelScreens::BuildPauseMenu(screens, summary);
    ui.nextLevelButton = summary.nextLevelButton;
    if (auto* next = summary.nextLevelButton ? summary.nextLevelButton->get<host::Button>() : nullptr)
        next->onClick.join(&ui, [&ui] { ui.ChangeLevel(); });
    ui.scenes = {&bar, &dispatchingView, summary.view, &mask};
}
