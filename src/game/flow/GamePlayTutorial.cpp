/*
 * Plays the tutorial as a numbered script: each changeView event runs the step that counter names
 * and then advances it. The steps depend on their order, because later ones show, hide or animate
 * pieces that earlier ones created and kept in the fields. GlassController's showMessage event
 * brings the boss's verdict between steps, and the clocks and customers are told of their cues
 * through this class's own events. Waiting works out what the child has to do next from which
 * controls are shown and take input.
 */
#include "game/flow/GamePlayTutorial.hpp"

#include <string>

#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/flow/CloudTutorial.hpp"
#include "game/flow/SingleInstance.hpp"
#include "game/flow/SlidersTutorial.hpp"
#include "game/flow/TutorialController.hpp"
#include "host/Animation.hpp"
#include "host/Animator.hpp"
#include "host/Button.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Slider.hpp"
#include "host/Text.hpp"

namespace {

// The script may run ahead of missing scene data; a piece that is not there is left alone.
void setShown(host::Element* element, bool shown) {
    if (element) element->setActive(shown);
}

// Flags are only ever raised here, so an arrow's animator collects them from step to step:
// "Flavors" is still set when "CloudButton" joins it, unless the animator itself clears it.
void setFlag(host::Animator* animator, const char* flag) {
    if (animator) animator->setBool(flag, true);
}

host::Animator* animatorOf(host::Element* element) { return element ? element->get<host::Animator>() : nullptr; }

}  // namespace

void GamePlayTutorial::onCreate() { SingleInstance::Claim(instance, *this); }

void GamePlayTutorial::onDestroy() { SingleInstance::Release(instance, *this); }

void GamePlayTutorial::onEnable() {
    join(TutorialController::changeView, [this] { ChangeView(); });
    join(GlassController::showMessage, [this] { ShowMessage(); });
}

void GamePlayTutorial::onDisable() { leaveAll(); }

void GamePlayTutorial::onStart() {
    counter = 0;
    if (happyText) happyText->setText(GameManager::Language.MoneyMoneyMoney);
    if (angryText) angryText->setText(GameManager::Language.TimeIsMoney);
    anim = tutorialButton ? tutorialButton->get<host::Animation>() : nullptr;
    if (anim) anim->play("tutorialButton");
}

// Null if the piece could not be made, which is why the steps check their pieces before use.
host::Element* GamePlayTutorial::Create(std::string_view path) { return host().instantiate(path, stage); }

host::Element* GamePlayTutorial::TakeArrow(int n) {
    host::Element* found = host().findByTag("Arrow" + std::to_string(n));
    // n must be 0 to 3, the size of the array. A missing arrow is stored as null, which setShown
    // and animatorOf accept.
    arrow[static_cast<std::size_t>(n)] = found;
    return found;
}

SlidersTutorial* GamePlayTutorial::slidersExample() const {
    return sliders ? sliders->get<SlidersTutorial>() : nullptr;
}

void GamePlayTutorial::ChangeView() {
    switch (counter) {
        case 0:
            setShown(mask, true);
            if (anim) anim->stop();
            // Created before the arrow is looked up, so an arrow that comes with the customer can
            // be found by its tag. The later steps keep the same order.
            customers[0] = Create("Tutorial/Customer0");
            TakeArrow(0);
            time = Create("Tutorial/TimeTutorial");
            break;
        case 1:
            setShown(arrow[0], false);
            setShown(time, false);
            setShown(customers[0], false);
            cloud = Create("Tutorial/CloudTutorial");
            // animArrow is not numbered like arrow: slot 0 holds arrow 1's animator, slot 1 arrow
            // 3's and slot 2 arrow 2's. Arrow 0 has none kept.
            animArrow[0] = animatorOf(TakeArrow(1));
            break;
        case 2: setFlag(animArrow[0], "Flavors"); break;
        case 3:
            // The child serves the example: the step waits for the tap on the cloud's button,
            // with the line that asks for it left to read.
            setFlag(animArrow[0], "CloudButton");
            setShown(tutorialButton, false);
            if (auto* order = cloud ? cloud->get<CloudTutorial>() : nullptr; order && order->attend)
                order->attend->setInteractable(true);
            break;
        case 4:
            // Step 3 took the next button away to wait for the cloud's; from here the script moves
            // on by it again.
            setShown(tutorialButton, true);
            setShown(arrow[1], false);
            setShown(cloud, false);
            setShown(time, true);
            setShown(customers[0], true);
            customers[1] = Create("Tutorial/Customer1");
            customers[2] = Create("Tutorial/Customer2");
            timeArrow = Create("Tutorial/TimeArrow");
            animArrow[2] = animatorOf(TakeArrow(2));
            // Raised last, after the first clock is shown again and the new customers exist, so
            // that they can be listening.
            modifyTimer.raise();
            break;
        case 5:
            setShown(time, false);
            setShown(timeArrow, false);
            setShown(arrow[2], false);
            for (host::Element* customer : customers) setShown(customer, false);
            sliders = Create("Tutorial/SlidersTutorial");
            animArrow[1] = animatorOf(TakeArrow(3));
            setFlag(animArrow[1], "Sliders");
            // The child sets the unknown amount; finding it is the next step.
            setShown(tutorialButton, false);
            // From here the slider, and in step 6 the send button, take the place of the hidden
            // next button.
            if (SlidersTutorial* example = slidersExample()) example->AskForTheSlider();
            break;
        case 6:
            // And sends the order: the tap is the next step.
            setFlag(animArrow[1], "SlidersButton");
            if (SlidersTutorial* example = slidersExample()) example->AskForTheSend();
            break;
        case 7:
            // Hidden since step 5, the next button returns now that the order has been sent.
            setShown(tutorialButton, true);
            setShown(sliders, false);
            setShown(mask, false);
            // 1/8 + 1/2 + 3/8: a full glass.
            GameManager::values[0] = 0.125f;
            GameManager::values[1] = 0.5f;
            GameManager::values[2] = 0.375f;
            // Made after the amounts are set, so the machines find them in place from their first
            // moment.
            dispatchers = Create("Tutorial/DispatchersTutorial");
            setShown(scene0, false);
            setShown(scene1, true);
            break;
        case 8:
            // Destroyed, not hidden, because the field is about to point at a second set of
            // machines and the first would be out of reach.
            if (dispatchers) dispatchers->destroy();
            setShown(happyBoss, false);
            FxSoundStop.raise(FxManager::soundsAvailable::filled);
            // Too much of the third flavour.
            GameManager::values[0] = 0.125f;
            GameManager::values[1] = 0.5f;
            // 1/8 + 1/2 + 7/8 comes to 1.5, half a glass over.
            GameManager::values[2] = 0.875f;
            dispatchers = Create("Tutorial/DispatchersTutorial");
            break;
        case 9:
            setShown(dispatchers, false);
            setShown(angryBoss, false);
            FxSoundStop.raise(FxManager::soundsAvailable::filled);
            // These values are shared through GameManager, so the example's amounts are cleared
            // once its glasses are done.
            GameManager::values.fill(0.0f);
            setShown(scene1, false);
            setShown(scene0, true);
            setShown(mask, true);
            // A CustomerTutorial hears customerLeave only while enabled, so the customers have to
            // be back on show before step 10 raises it.
            for (host::Element* customer : customers) setShown(customer, true);
            setShown(arrow[3], false);
            setShown(time, true);
            timeOver.raise();
            setShown(timeArrow, true);
            setShown(arrow[2], true);
            setFlag(animArrow[2], "TimeOver");
            break;
        case 10:
            setShown(time, false);
            setShown(timeArrow, false);
            setShown(arrow[2], false);
            customerLeave.raise();
            break;
        default: break;
    }
    // Counted after the step has run, so between steps counter is one ahead of the last step.
    // Calls after step 10 fall to the default case and change nothing but the count.
    ++counter;
}

// At any other count the message is ignored, so a glass that ends outside the two example fillings
// brings no boss.
void GamePlayTutorial::ShowMessage() {
    // The verdict follows the last step run: 8 follows the right filling, 9 the wrong one.
    if (counter == 9) {
        setShown(angryBoss, true);
        OnClickSound.raise(FxManager::soundsAvailable::wrong);
    } else if (counter == 8) {
        setShown(happyBoss, true);
        OnClickSound.raise(FxManager::soundsAvailable::correct);
    }
}

// Hiding a piece ends its wait even if its control still takes input: step 4 hides the cloud, and
// its button no longer counts. The slider is asked about before the send button, so when both take
// input the slider is reported.
GamePlayTutorial::Wait GamePlayTutorial::Waiting() const {
    const CloudTutorial* order = cloud && cloud->activeInHierarchy() ? cloud->get<CloudTutorial>() : nullptr;
    if (order && order->attend && order->attend->interactable()) return Wait::cloudButton;
    const SlidersTutorial* example = sliders && sliders->activeInHierarchy() ? slidersExample() : nullptr;
    if (example && example->unknown && example->unknown->interactable()) return Wait::slider;
    if (example && example->send && example->send->interactable()) return Wait::sendButton;
    return Wait::nextButton;
}
