#pragma once
// The tutorial's scripted bar: one step per press of the next button, or of what the child is
// asked to do (tap the cloud's button, set the unknown slider, tap send). A customer arrives
// with a clock, the example order and its sliders are pointed out, the example machines fill a
// right and then a wrong glass (the boss approves, then frowns), and the clocks run out.

#include <array>
#include <string_view>

#include "game/audio/FxManager.hpp"
#include "host/Component.hpp"
#include "host/Event.hpp"

namespace host {
class Animation;
class Animator;
class Element;
class Text;
}  // namespace host

class SlidersTutorial;

class GamePlayTutorial : public host::Component {
public:
    using DelegateGamePlayTutorial = void();
    using FxDelegate = void(FxManager::soundsAvailable fxSound);

    inline static host::Event<> modifyTimer;
    inline static host::Event<> timeOver;
    inline static host::Event<> customerLeave;
    inline static host::Event<FxManager::soundsAvailable> FxSoundStop;
    inline static host::Event<FxManager::soundsAvailable> OnClickSound;

    inline static GamePlayTutorial* instance = nullptr;

    // The pieces the script creates or finds on its way.
    std::array<host::Element*, 3> customers{};
    std::array<host::Element*, 4> arrow{};
    host::Element* timeArrow = nullptr;
    host::Element* time = nullptr;
    host::Element* cloud = nullptr;
    host::Element* sliders = nullptr;
    host::Element* dispatchers = nullptr;
    std::array<host::Animator*, 3> animArrow{};

    // Scene data.
    host::Element* background = nullptr;
    host::Element* tutorialButton = nullptr;
    host::Element* happyBoss = nullptr;
    host::Element* angryBoss = nullptr;
    host::Element* scene0 = nullptr;
    host::Element* scene1 = nullptr;
    host::Element* mask = nullptr;
    host::Text* happyText = nullptr;
    host::Text* angryText = nullptr;
    // Where the created pieces go: below the text panel and the buttons, so those stay on top.
    host::Element* stage = nullptr;

    int counter = 0;
    host::Animation* anim = nullptr;

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

    // Runs the step numbered by `counter`, then counts it.
    void ChangeView();
    // A glass of the example machines reached the end of its track.
    void ShowMessage();

    // What the script waits for before its next step.
    enum class Wait { nextButton, cloudButton, slider, sendButton };
    Wait Waiting() const;

private:
    host::Element* Create(std::string_view path);
    // The element tagged "Arrow" + n, kept as arrow[n]; null when the scene has none.
    host::Element* TakeArrow(int n);
    SlidersTutorial* slidersExample() const;
};
