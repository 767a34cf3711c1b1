#pragma once
// The tutorial scene opened as a player reaches it: the surviving "GameManager" element first,
// a small language record of our own, and a stand-in level scene to arrive at. Records every
// sound and music raise of the tutorial.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/FxManager.hpp"
#include "game/audio/SoundtrackManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/SlidersTutorial.hpp"
#include "game/flow/TutorialController.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/parts/GameManagerElement.hpp"
#include "scenes/tutorial/TutorialScene.hpp"

class TutorialFixture : public testsupport::GameTest {
protected:
    static constexpr const char* kLevelStandIn = "LevelStandIn";

    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    std::vector<SoundtrackManager::tracksAvailable> themes;
    std::vector<FxManager::soundsAvailable> verdictSounds;  // GamePlayTutorial::OnClickSound
    std::vector<FxManager::soundsAvailable> stoppedSounds;  // GamePlayTutorial::FxSoundStop
    int owner = 0;

    void SetUp() override {
        GameManagerElement::Build(host);
        headless.frame();
        useLines(10);
        TutorialScene::Register(host);
        host.registerScene(GameScenes::kLevelScene, "Level", [](host::Host& h) { h.createElement(kLevelStandIn); });
        TutorialController::OnSoundtrackChange.join(&owner, [this](auto theme) { themes.push_back(theme); });
        GamePlayTutorial::OnClickSound.join(&owner, [this](auto sound) { verdictSounds.push_back(sound); });
        GamePlayTutorial::FxSoundStop.join(&owner, [this](auto sound) { stoppedSounds.push_back(sound); });
    }

    void TearDown() override {
        TutorialController::OnSoundtrackChange.leaveAll(&owner);
        GamePlayTutorial::OnClickSound.leaveAll(&owner);
        GamePlayTutorial::FxSoundStop.leaveAll(&owner);
    }

    // A record with `lines` tutorial lines "Line 0", "Line 1", ...
    static void useLines(int lines) {
        LanguageManager record;
        record.Flavors = {"Strawberry", "Vanilla", "Chocolate", "Mint"};
        record.Goal = "Goal";
        record.MoneyMoneyMoney = "Money, money, money!";
        record.TimeIsMoney = "Time is money!";
        record.Welcome = {"Hello", "Ready? Let's make some milkshakes!"};
        for (int i = 0; i < lines; ++i) record.Tutorial.push_back("Line " + std::to_string(i));
        GameManager::Language = record;
    }

    void open() {
        host.loadScene(GameScenes::kTutorialScene);
        headless.frame();
    }

    // One press of the next button, as a player gives it, and a frame for what it set going.
    bool next() {
        const bool pressed = headless.click("NextButton");
        headless.frame();
        return pressed;
    }

    using Wait = GamePlayTutorial::Wait;
    static Wait waiting() {
        return GamePlayTutorial::instance ? GamePlayTutorial::instance->Waiting() : Wait::nextButton;
    }

    // Does what the script waits for, as a child would; false when it waits for none of it.
    bool doWhatTheTutorialAsks() {
        bool done = false;
        switch (waiting()) {
            case Wait::cloudButton: done = headless.click("AttendButton"); break;
            case Wait::slider: done = headless.dragSlider("Slider2", SlidersTutorial::MissingPosition()); break;
            case Wait::sendButton: done = headless.click("SendButton"); break;
            case Wait::nextButton: return false;
        }
        EXPECT_TRUE(done);
        headless.frame();
        return true;
    }

    // Presses (or does what the script waits for) until it has run `steps` steps, waiting out
    // the text panel's pauses.
    void runSteps(int steps) {
        while (GamePlayTutorial::instance && GamePlayTutorial::instance->counter < steps) {
            if (doWhatTheTutorialAsks()) continue;
            ASSERT_TRUE(headless.advanceUntil([this] { return host.findByName("NextButton") != nullptr; }, 3.0f));
            ASSERT_TRUE(next());
        }
    }

    GamePlayTutorial& script() { return *GamePlayTutorial::instance; }

    static bool shown(const host::Element* element) { return element && element->activeInHierarchy(); }
    bool shown(std::string_view name) const { return host.findByName(name) != nullptr; }
    bool drawn(const host::Element* element) const {
        for (const host::Element* e : headless.visibleElements())
            if (e == element) return true;
        return false;
    }
    bool levelLoaded() const {
        return host.activeSceneIndex() == GameScenes::kLevelScene && host.findByName(kLevelStandIn) != nullptr;
    }
};
