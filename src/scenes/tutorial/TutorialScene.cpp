#include "scenes/tutorial/TutorialScene.hpp"

#include <string>

#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/TutorialController.hpp"
#include "host/Animation.hpp"
#include "host/AnimationClip.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/parts/PauseCanvas.hpp"
#include "scenes/parts/ScreenParts.hpp"
#include "scenes/tutorial/TutorialTemplates.hpp"

namespace {

using host::Element;
using namespace ScreenParts;

// A boss's face with its speech bubble, hidden until a glass is judged. He stands at the lower
// left, as in the level, so the judged glass at the end of the track and what it spilled over
// its goal stay in sight.
Element& buildBoss(Element& parent, const std::string& name, const std::string& sprite, host::Text*& speech) {
    Element& boss = placeOnCanvas(parent, name, {170, 440}, {200, 220});
    picture(boss, sprite);
    Element& bubble = place(boss, "Speech", {300, -40}, {340, 120});
    picture(bubble, "speech_bubble", Fit::Stretch);
    speech = &label(bubble, "Text", {0, -10}, {300, 90}, 26, kBold);
    boss.setActive(false);
    return boss;
}

// The next button's invitation: a slow pulse until the player first presses it.
host::AnimationClip invitation() {
    host::AnimationClip clip("tutorialButton", host::WrapMode::Loop);
    clip.addScale({{0.0f, {1, 1}}, {0.5f, {1.12f, 1.12f}}, {1.0f, {1, 1}}});
    return clip;
}

}  // namespace

void TutorialScene::Register(host::Host& host) {
    TutorialTemplates::Register(host);
    host.registerScene(GameScenes::kTutorialScene, "Tutorial", [](host::Host& h) { Build(h); });
}

void TutorialScene::Build(host::Host& host) {
    // The bar view and the dispensing view.
    Element& views = host.createElement("TutorialViews");
    fillCanvas(views);
    Element& scene0 = placeOnCanvas(views, "Scene0", {640, 360}, {1280, 720});
    picture(placeOnCanvas(scene0, "Backdrop", {640, 360}, {1280, 720}), "bar_backdrop", Fit::Stretch);
    picture(placeOnCanvas(scene0, "Counter", {640, 590}, {1280, 260}), "bar_counter", Fit::Stretch);
    Element& mask = placeOnCanvas(views, "Mask", {640, 360}, {1280, 720});
    picture(mask, "bar_mask", Fit::Stretch);
    mask.setActive(false);
    Element& scene1 = placeOnCanvas(views, "Scene1", {640, 360}, {1280, 720});
    picture(placeOnCanvas(scene1, "Backdrop", {640, 360}, {1280, 720}), "sliders_background", Fit::Stretch);
    scene1.setActive(false);

    // The script's pieces go here, between the views and what must stay on top.
    Element& stage = host.createElement("Stage");

    Element& verdicts = host.createElement("Verdicts");
    fillCanvas(verdicts);
    host::Text* happyText = nullptr;
    host::Text* angryText = nullptr;
    Element& happyBoss = buildBoss(verdicts, "HappyBoss", "boss_happy", happyText);
    Element& angryBoss = buildBoss(verdicts, "AngryBoss", "boss_angry", angryText);

    Element& ui = host.createElement("TutorialUI");
    fillCanvas(ui);
    Element& panel = placeOnCanvas(ui, "TextPanel", {620, 650}, {1200, 130});
    picture(panel, "tutorial_textbox", Fit::Stretch);
    auto& text =
        label(panel, "TutorialText", {-50, 0}, {1060, 116}, 34, {.bold = true, .align = host::TextAlign::Left});

    auto& nextButton = button(ui, "NextButton", onCanvas(1195, 650), {150, 90}, "button_next");
    nextButton.setFocusOnAppear(true);
    Element& next = nextButton.element();
    auto& pulse = next.add<host::Animation>();
    pulse.addClip(invitation());
    pulse.setPlayAutomatically(false);
    auto& leaveButton = button(ui, "ExitButton", onCanvas(95, 45), {150, 66}, "button_skip", "Close");

    Element& director = host.createElement("TutorialController");
    auto& controller = director.add<TutorialController>();
    controller.tutorial = &text;
    auto& script = director.add<GamePlayTutorial>();
    script.background = &panel;
    script.tutorialButton = &next;
    script.happyBoss = &happyBoss;
    script.angryBoss = &angryBoss;
    script.happyText = happyText;
    script.angryText = angryText;
    script.scene0 = &scene0;
    script.scene1 = &scene1;
    script.mask = &mask;
    script.stage = &stage;

    nextButton.onClick.join(&controller, [&controller] { controller.PlayTutorial(); });
    leaveButton.onClick.join(&controller, [&controller] { controller.ExitTutorial(); });

    // Last, so its menu covers everything, the next and leave buttons included, while paused.
    PauseCanvas::Build(canvas(host, "PauseCanvas"));
}
