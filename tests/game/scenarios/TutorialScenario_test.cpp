// The whole tutorial as a player goes through it: nine presses of the next button and what the
// child is asked to do (tap the cloud's button, set the missing amount, send), from the first
// customer to the level scene.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/audio/ClickSound.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GlassController.hpp"
#include "game/flow/CustomerTutorial.hpp"
#include "game/flow/GamePlayTutorial.hpp"
#include "game/flow/TimeTutorial.hpp"
#include "game/flow/TutorialFixture.hpp"
#include "game/support/KeyboardPlayer.hpp"
#include "host/Animation.hpp"
#include "host/Animator.hpp"
#include "host/Image.hpp"
#include "host/Input.hpp"

namespace {

using Sound = FxManager::soundsAvailable;
using Values = std::array<float, 4>;

class TutorialScenario : public TutorialFixture {
protected:
    TimeTutorial& clocks() { return *script().time->get<TimeTutorial>(); }

    std::string arrowState(int n) {
        host::Element* arrow = script().arrow[static_cast<std::size_t>(n)];
        return arrow ? arrow->get<host::Animator>()->currentState() : "";
    }

    // Lets the example glass run to the end of its track; true when it got there.
    bool pourUntilVerdict() {
        bool arrived = false;
        int listener = 0;
        GlassController::showMessage.join(&listener, [&arrived] { arrived = true; });
        headless.advanceUntil([&arrived] { return arrived; }, 20.0f);
        GlassController::showMessage.leaveAll(&listener);
        headless.frame();
        return arrived;
    }

    host::Element* glass() { return script().dispatchers->find("Glass1L"); }

    // What the last frame drew of the example glass: each piece's name with its sprite or text.
    std::set<std::string> drawnOfGlass() {
        std::set<std::string> drawn;
        const host::Element* of = glass();
        for (const auto& item : host.drawList().items()) {
            bool inside = false;
            for (const host::Element* e = item.element; e && !inside; e = e->parent()) inside = e == of;
            if (inside && item.color.a > 0)
                drawn.insert(item.element->name() + ":" + (item.text.empty() ? item.sprite.name : item.text));
        }
        return drawn;
    }
};

TEST_F(TutorialScenario, PressesAndTheChildsOwnMovesWalkThroughTheBarAndOpenTheLevel) {
    int buttonSounds = 0;
    ClickSound::OnClickSound.join(&owner,
                                  [&buttonSounds](Sound sound) { buttonSounds += sound == Sound::clickButton; });
    open();
    EXPECT_EQ(themes, std::vector{SoundtrackManager::tracksAvailable::tutorialTheme});
    host::Element* nextButton = host.findByName("NextButton");
    EXPECT_TRUE(nextButton->get<host::Animation>()->isPlaying("tutorialButton")) << "the next button invites";
    EXPECT_FALSE(shown("Mask"));
    EXPECT_TRUE(headless.isTextVisible("Ready? Let's make some milkshakes!")) << "the first box is not empty";

    // 1: a customer arrives with a clock, and the arrow shows it.
    ASSERT_TRUE(next());
    EXPECT_TRUE(headless.isTextVisible("Line 0"));
    EXPECT_TRUE(shown("Mask"));
    EXPECT_FALSE(nextButton->get<host::Animation>()->isPlaying());
    EXPECT_TRUE(drawn(script().customers[0]->find("Customer")));
    EXPECT_TRUE(drawn(script().arrow[0]));
    EXPECT_TRUE(shown(script().time->find("Clock0")));
    EXPECT_FALSE(shown(script().time->find("Clock1")));
    EXPECT_FALSE(shown(script().time->find("Clock2")));

    // 2: the order cloud with two given amounts and a question mark.
    ASSERT_TRUE(next());
    EXPECT_TRUE(headless.isTextVisible("Line 1"));
    EXPECT_FALSE(headless.isTextVisible("Line 0"));
    EXPECT_FALSE(shown(script().arrow[0]));
    EXPECT_FALSE(shown(script().time));
    EXPECT_FALSE(shown(script().customers[0]));
    for (const char* line : {"Strawberry 1/8", "Vanilla 2/4", "Chocolate  ?"})
        EXPECT_TRUE(headless.isTextVisible(line)) << line;
    EXPECT_EQ(arrowState(1), "Idle");

    // 3 and 4: the arrow moves to the flavours, then to the cloud's button, which the child must
    // tap: the next button stays away however long the child takes, the line that asks stays.
    headless.click("AttendButton");
    headless.frame();
    EXPECT_EQ(script().counter, 2) << "not yet a button";
    ASSERT_TRUE(next());
    EXPECT_EQ(arrowState(1), "Flavors");
    ASSERT_TRUE(next());
    EXPECT_EQ(arrowState(1), "CloudButton");
    EXPECT_TRUE(headless.isTextVisible("Line 3"));
    EXPECT_TRUE(shown("TextPanel"));
    headless.advance(10.0f);
    EXPECT_FALSE(shown("NextButton"));
    EXPECT_EQ(script().counter, 4);

    // 5: the tap: back at the bar, two more customers, and the first clock has run down a quarter.
    ASSERT_TRUE(headless.click("AttendButton"));
    headless.frame();
    EXPECT_TRUE(shown("TextPanel"));
    EXPECT_TRUE(shown("NextButton"));
    EXPECT_TRUE(headless.isTextVisible("Line 4"));
    EXPECT_FALSE(shown(script().cloud));
    EXPECT_FALSE(shown(script().arrow[1]));
    for (host::Element* customer : script().customers) EXPECT_TRUE(shown(customer));
    EXPECT_FALSE(shown(script().arrow[0])) << "the first arrow stays away";
    EXPECT_TRUE(shown(script().time->find("Clock1")));
    EXPECT_TRUE(shown(script().time->find("Clock2")));
    EXPECT_EQ(clocks().face[0]->fillAmount(), 0.75f);
    EXPECT_EQ(clocks().bar[0]->localScale().x, 0.75f);
    EXPECT_TRUE(shown(script().timeArrow));
    EXPECT_TRUE(drawn(script().arrow[2]));

    // 6 and 7: the example sliders and their arrow; the child sets the unknown one (a wrong
    // amount does not go on, the missing 3/8 does), then taps send.
    ASSERT_TRUE(next());
    EXPECT_FALSE(shown(script().time));
    EXPECT_FALSE(shown(script().timeArrow));
    for (host::Element* customer : script().customers) EXPECT_FALSE(shown(customer));
    for (const char* text : {"1/8", "2/4", "?", "Goal", "1L"}) EXPECT_TRUE(headless.isTextVisible(text)) << text;
    EXPECT_EQ(arrowState(3), "Sliders");
    EXPECT_FALSE(shown("NextButton"));
    headless.click("SendButton");
    headless.frame();
    EXPECT_EQ(script().counter, 6) << "send waits for the slider";
    ASSERT_TRUE(headless.dragSlider("Slider2", 70));
    headless.frame();
    EXPECT_EQ(script().counter, 6) << "passing 3/8 on the way to more is not finding it";
    ASSERT_TRUE(headless.dragSlider("Slider2", SlidersTutorial::MissingPosition()));
    headless.frame();
    EXPECT_EQ(script().counter, 7);
    EXPECT_EQ(arrowState(3), "SlidersButton");
    EXPECT_TRUE(headless.isTextVisible("3/8"));
    EXPECT_TRUE(headless.isTextVisible("Line 6"));
    EXPECT_FALSE(shown("NextButton"));
    headless.advance(10.0f);
    EXPECT_EQ(script().counter, 7) << "the send waits for the child";

    // 8: the tap on send: the machines fill 1/8 + 2/4 + 3/8, a full glass, and the boss is happy.
    ASSERT_TRUE(headless.click("SendButton"));
    headless.frame();
    EXPECT_TRUE(shown("NextButton"));
    EXPECT_FALSE(shown(script().sliders));
    EXPECT_FALSE(shown("Mask"));
    EXPECT_FALSE(shown("Scene0"));
    EXPECT_TRUE(shown("Scene1"));
    EXPECT_EQ(GameManager::values, (Values{0.125f, 0.5f, 0.375f, 0}));
    ASSERT_TRUE(shown(glass()));
    EXPECT_TRUE(pourUntilVerdict());
    EXPECT_TRUE(drawn(script().happyBoss));
    EXPECT_TRUE(headless.isTextVisible("Money, money, money!"));
    EXPECT_FALSE(shown(script().angryBoss));
    EXPECT_EQ(verdictSounds, std::vector{Sound::correct});

    // 9: too much of the third flavour, and the boss frowns.
    ASSERT_TRUE(next());
    EXPECT_FALSE(shown(script().happyBoss));
    EXPECT_EQ(stoppedSounds, std::vector{Sound::filled});
    EXPECT_EQ(GameManager::values, (Values{0.125f, 0.5f, 0.875f, 0}));
    ASSERT_TRUE(shown(glass()));
    EXPECT_TRUE(pourUntilVerdict());
    EXPECT_TRUE(drawn(script().angryBoss));
    EXPECT_TRUE(headless.isTextVisible("Time is money!"));
    EXPECT_EQ(verdictSounds, (std::vector{Sound::correct, Sound::wrong}));

    // 10: back at the bar, where the clocks run out.
    ASSERT_TRUE(next());
    EXPECT_FALSE(shown(script().dispatchers));
    EXPECT_FALSE(shown(script().angryBoss));
    EXPECT_EQ(stoppedSounds, (std::vector{Sound::filled, Sound::filled}));
    EXPECT_EQ(GameManager::values, (Values{}));
    EXPECT_TRUE(shown("Scene0"));
    EXPECT_FALSE(shown("Scene1"));
    EXPECT_TRUE(shown("Mask"));
    for (host::Element* customer : script().customers) EXPECT_TRUE(shown(customer));
    EXPECT_FALSE(shown(script().arrow[3]));
    EXPECT_TRUE(shown(clocks().fail));
    EXPECT_EQ(clocks().face[0]->fillAmount(), 1.0f);
    EXPECT_EQ(clocks().face[1]->fillAmount(), 0.85f);
    EXPECT_EQ(clocks().face[2]->fillAmount(), 0.7f);
    EXPECT_EQ(clocks().bar[2]->localScale().x, 0.7f);
    EXPECT_TRUE(shown(script().timeArrow));
    EXPECT_EQ(arrowState(2), "TimeOver");
    EXPECT_TRUE(headless.isTextVisible("Line 9"));

    // 11: the customers leave angry; the last line stays.
    ASSERT_TRUE(next());
    EXPECT_FALSE(shown(script().time));
    EXPECT_FALSE(shown(script().timeArrow));
    EXPECT_FALSE(shown(script().arrow[2]));
    for (std::size_t k = 0; k < 3; ++k) {
        auto* customer = script().customers[k]->get<CustomerTutorial>();
        EXPECT_FALSE(shown(customer->buttonCustomer)) << k;
        EXPECT_EQ(customer->angry->sprite().name, "customer" + std::to_string(k) + "_0_angry");
        EXPECT_EQ(customer->anim->currentState(), "Leave") << k;
    }
    EXPECT_TRUE(headless.isTextVisible("Line 9"));
    EXPECT_FALSE(levelLoaded());

    // 12: the game begins.
    ASSERT_TRUE(next());
    EXPECT_TRUE(levelLoaded());
    EXPECT_EQ(buttonSounds, 11) << "every press clicks: nine of the next button, the cloud's and send";
    ClickSound::OnClickSound.leaveAll(&owner);
    EXPECT_EQ(GamePlayTutorial::instance, nullptr);
    EXPECT_NE(host.findByName("GameManager"), nullptr) << "the game controller survives";
}

TEST_F(TutorialScenario, TheLastPressOpensTheGamesOwnLevelScene) {
    GameScenes::Register(host);
    open();
    runSteps(11);
    ASSERT_TRUE(next());
    headless.frame();
    EXPECT_EQ(host.activeSceneIndex(), GameScenes::kLevelScene);
    EXPECT_NE(host.findByName("UIController"), nullptr);
    EXPECT_EQ(host.findByName("NextButton"), nullptr) << "the tutorial is gone";
}

// Without a mouse: after one Tab the focus comes by itself to each control the tutorial leads on
// with, ringed, and Enter presses it, to the level scene.
TEST_F(TutorialScenario, TheKeyboardAloneWalksThroughItWithTheRingOnWhatItPresses) {
    open();
    testsupport::KeyboardPlayer keys{headless};
    keys.press(host::Key::Tab);
    keys.walkTutorial([this] { return host.findByName(kLevelStandIn) != nullptr; });
}

TEST_F(TutorialScenario, TheWrongExampleGlassLooksWrongBesideTheRightOne) {
    open();
    runSteps(8);
    ASSERT_TRUE(pourUntilVerdict());
    const auto right = drawnOfGlass();
    ASSERT_TRUE(next());
    ASSERT_TRUE(pourUntilVerdict());
    ASSERT_TRUE(drawn(script().angryBoss));
    const auto wrong = drawnOfGlass();

    // Both glasses are full to the goal with the same flavours; only the wrong one shows the 4/8
    // of chocolate over the goal, hatched in red, and says how much.
    std::set<std::string> onlyWrong, onlyRight;
    std::set_difference(wrong.begin(), wrong.end(), right.begin(), right.end(),
                        std::inserter(onlyWrong, onlyWrong.end()));
    std::set_difference(right.begin(), right.end(), wrong.begin(), wrong.end(),
                        std::inserter(onlyRight, onlyRight.end()));
    EXPECT_EQ(onlyWrong, (std::set<std::string>{"glass_over:glass_over", "Difference:badge_amount", "Text:+4/8"}));
    EXPECT_TRUE(onlyRight.empty());
    for (const char* piece : {"Layer0:layer_strawberry", "Layer2:layer_chocolate", "GoalLine:goal_line"})
        EXPECT_TRUE(right.contains(piece) && wrong.contains(piece)) << piece;
    const host::Rect over = glass()->find("glass_over")->worldRect();
    const host::Rect liquid = glass()->find("Layer0")->worldRect();
    EXPECT_NEAR(over.h, liquid.h / 2, 0.05f) << "half the glass again";
    EXPECT_NEAR(over.y + over.h, liquid.y, 0.05f) << "over the rim";
}

}  // namespace
