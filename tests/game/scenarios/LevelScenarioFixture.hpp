#pragma once
// The level scene in the headless host, played only through what a player touches: the
// customers' tap areas, the cloud's button, the sliders, send, next, pause, restart and menu.
// The surviving "GameManager" element is built first, as the intro would, with the English texts
// or those of another shipped language.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LanguageManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/flow/TimeController.hpp"
#include "game/flow/UIcontroller.hpp"
#include "game/support/GameState.hpp"
#include "game/support/WaitingCustomer.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Resources.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/GameScenes.hpp"
#include "scenes/parts/GameManagerElement.hpp"

namespace gametest {

class LevelScenario : public testsupport::GameTest {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.seed = 21u, .echoLog = false}};
    host::Host& host = headless.host();
    GameManager* game = nullptr;

    // A level table of the test's own in place of the shipped one; call before open().
    void useLevelTable(std::string json) { host.resources().addText("levels", std::move(json)); }

    // The level scene, or another scene of the game (the menu) reached with the same state.
    void open(int scene = GameScenes::kLevelScene, std::string_view language = "English") {
        GameScenes::Register(host);
        // No companion recommendations at the sixth levels.
        PauseMenu::recommendations = {[] { return false; }, [] {}, [] { return false; }};
        Orvex::Framework::Managers::ZemApp::StartGameSession(0);
        game = GameManagerElement::Build(host).get<GameManager>();
        headless.frame();  // the controller's first frame: it now survives the scene change
        const auto file = host.resources().loadText("languages/" + std::string(language));
        ASSERT_TRUE(file);
        const auto texts = Orvex::Framework::Utils::OrvexSerialization::FromJson<LanguageManager>(*file);
        ASSERT_TRUE(texts);
        GameManager::Language = *texts;
        host.loadScene(scene);
        headless.frame();
    }

    UIcontroller& screen() const { return *host.findByName("UIController")->get<UIcontroller>(); }
    bool shown(std::string_view name) const { return host.findByName(name) != nullptr; }

    // The countdown ends and the attempt's first customer arrives.
    bool waitForCustomer(float maxSeconds = 15) {
        return headless.advanceUntil([this] { return waitingCustomer() >= 0; }, maxSeconds);
    }
    // The template number of a customer whose tap area is up and listening, or -1.
    int waitingCustomer() const { return testsupport::waitingCustomer(host); }

    // Taps a waiting customer, makes the order with the sliders (right, or with the first
    // flavour's amount changed) and sends it; returns once the bar is back.
    void serve(bool right) {
        ASSERT_NO_FATAL_FAILURE(send(right));
        ASSERT_TRUE(waitForBar());
    }
    // Up to the press on send.
    void send(bool right) {
        ASSERT_TRUE(waitForCustomer());
        ASSERT_TRUE(headless.clickTag("buttonC" + std::to_string(waitingCustomer())));
        ASSERT_TRUE(host.findByTag("Cloud"));
        headless.frame();  // the cloud draws the order on its first frame
        const std::vector<float> order = GameManager::order;
        ASSERT_EQ(order.size(), static_cast<std::size_t>(LevelManager::n_machines));
        ASSERT_TRUE(headless.click("AttendButton"));
        ASSERT_TRUE(host.findByTag("Sliders"));
        for (std::size_t j = 0; j < order.size(); ++j) {
            float amount = order[j];
            if (!right && j == 0) amount = amount >= 0.5f ? 0.0f : 1.0f;
            ASSERT_TRUE(headless.dragSlider("Slider" + std::to_string(j), amount * 100));
        }
        ASSERT_TRUE(headless.click("SendButton"));
    }
    // The glass has been filled, the boss has spoken and the bar is back.
    bool waitForBar() {
        return headless.advanceUntil([this] { return !screen().dispatching && shown("Bar"); }, 120);
    }

    // Plays an attempt right to the summary, waits for its count and goes on to the next level.
    void playLevelRight() {
        for (int i = 0; i < 3; ++i) serve(true);
        ASSERT_TRUE(headless.advanceUntil([this] { return screen().changeLevel; }, 30));
        ASSERT_TRUE(headless.click("NextLevelButton"));
    }
};

}  // namespace gametest
