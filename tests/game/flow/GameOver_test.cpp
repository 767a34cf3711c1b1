/*
 * Opens the game over screen with different farewell texts and follows it to the menu. The score
 * comes from a GameManager element set to 70, and the farewell text from the static Language, so
 * both must be in place before the screen is instantiated. Opening the screen asks for one sound;
 * the finish button asks for the menu theme and switches the scene. The fixture collects both
 * requests through the screen's static events.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/flow/GameOver.hpp"
#include "game/flow/PauseMenu.hpp"
#include "game/support/GameState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/prefabs/SummaryTemplates.hpp"

namespace {

// One text and what the player should read; name only serves as the end of the test's name.
struct Farewell {
    const char* name;
    const char* goodBye;
    const char* shown;
};

// GoogleTest finds this by argument type and prints the farewell text for a parameter instead of
// its raw bytes.
void PrintTo(const Farewell& f, std::ostream* os) { *os << '"' << f.goodBye << '"'; }

class GameOverTest : public testsupport::GameTest, public ::testing::WithParamInterface<Farewell> {
protected:
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    host::Host& host = headless.host();
    int owner = 0;
    std::vector<FxManager::soundsAvailable> sounds;
    std::vector<SoundtrackManager::tracksAvailable> themes;

    void SetUp() override {
        GameManager::Language.GameOver = "Game over";
        host.createElement("GameManager").add<GameManager>().score = 70;
        // The menu is a scene with a single named element. Finding that element later proves the
        // scene was really built, not just made active by number.
        host.registerScene(PauseMenu::kMenuScene, "Menu", [](host::Host& h) { h.createElement("MenuStandIn"); });
        SummaryTemplates::Register(host);
        GameOver::FxSound.join(&owner, [this](auto sound) { sounds.push_back(sound); });
        GameOver::OnSoundtrackChange.join(&owner, [this](auto theme) { themes.push_back(theme); });
        headless.frame();
    }
    // The listeners hold this and the events are static, so they have to leave before the fixture
    // goes.
    void TearDown() override {
        GameOver::FxSound.leaveAll(&owner);
        GameOver::OnSoundtrackChange.leaveAll(&owner);
    }
};

TEST_P(GameOverTest, SaysFarewellWithTheScoreInPlaceOfTheDollarAndLeadsBackToTheMenu) {
    GameManager::Language.GoodBye = GetParam().goodBye;
    host::Element* screen = host.instantiate(SummaryTemplates::kGameOver);
    ASSERT_NE(screen, nullptr);
    headless.frame();
    EXPECT_EQ(sounds, std::vector{FxManager::soundsAvailable::cashRegister});
    EXPECT_TRUE(headless.isTextVisible("Game over"));
    // The text is checked on the screen's own field and then as something visible, since a right
    // text could still be hidden.
    EXPECT_EQ(screen->get<GameOver>()->goodBye->text(), GetParam().shown);
    EXPECT_TRUE(headless.isTextVisible(GetParam().shown));

    ASSERT_TRUE(headless.click("FinishButton"));
    EXPECT_EQ(themes, std::vector{SoundtrackManager::tracksAvailable::menuTheme});
    EXPECT_EQ(host.activeSceneIndex(), PauseMenu::kMenuScene);
    EXPECT_NE(host.findByName("MenuStandIn"), nullptr);
    // Still the one sound from opening: the button adds none.
    EXPECT_EQ(sounds.size(), 1u);
}

// The score replaces the "$" wherever it stands, also at index 0, where a position of zero must
// not be taken for "not found". With no "$", a space and the score go at the end: "Goodbye! 70".
INSTANTIATE_TEST_SUITE_P(Texts, GameOverTest,
                         testing::Values(Farewell{"Inside", "Thank you! You earned $ coins.",
                                                  "Thank you! You earned 70 coins."},
                                         Farewell{"First", "$ coins, well done!", "70 coins, well done!"},
                                         // Without its "$" the text still gives the score.
                                         Farewell{"Missing", "Goodbye!", "Goodbye! 70"}),
                         [](const testing::TestParamInfo<Farewell>& param) { return std::string(param.param.name); });

}  // namespace
