// The game in words: amounts and the order as a child hears them, in two languages, F1 that
// says the screen and the focused control, after which each control is said as it is reached,
// the result screens with what they show, and each of the companion's panels told as itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "companion/ui/ActiveSessionPanel.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/PasswordResetMethod1Panel.hpp"
#include "companion/ui/PasswordResetMethod2Panel.hpp"
#include "companion/ui/PasswordResetNewPasswordPanel.hpp"
#include "companion/ui/PasswordResetPanel.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/flow/ScreenReader.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Input.hpp"
#include "host/Text.hpp"
#include "host/Widget.hpp"

namespace {

using host::Key;
using Orvex::Framework::UI::EAlertType;
using Orvex::Framework::UI::PanelBase;
using Orvex::Framework::UI::PasswordResetPanel;
using Orvex::Framework::UI::ZemAppTemplate;
using Orvex::Framework::UI::ZemAppUI;

class ScreenReaderTest : public gametest::LevelScenario {
protected:
    void useLanguage(const std::string& language) {
        const auto file = host.resources().loadText("languages/" + language);
        ASSERT_TRUE(file);
        const auto texts = Orvex::Framework::Utils::OrvexSerialization::FromJson<LanguageManager>(*file);
        ASSERT_TRUE(texts);
        GameManager::Language = *texts;
    }
};

TEST_F(ScreenReaderTest, AmountsAndTheOrderAreSaidInWordsInTheChildsLanguage) {
    struct Case {
        const char* language;
        float amount;
        bool litres;
        const char* said;
    };
    // clang-format off
    const Case cases[] = {
        {"English", 0.375f,     false, "three eighths"},
        {"English", 0.125f,     false, "one eighth"},
        {"English", 1.0f / 6,   false, "one sixth"},
        {"English", 0,          false, "zero"},
        {"English", 1,          true,  "one litre"},
        {"English", 2,          true,  "two litres"},
        {"English", 0.75f,      true,  "three quarters of a litre"},
        {"English", 5.0f / 12,  false, "5/12"},  // no words for twelfths: written as shown
        {"Spanish", 0.375f,     false, "tres octavos"},
        {"Spanish", 0.75f,      true,  "tres cuartos de litro"},
        {"Spanish", 0.5f,       false, "un medio"},
    };
    // clang-format on
    for (const Case& c : cases) {
        useLanguage(c.language);
        EXPECT_EQ(ScreenReader::SayAmount(c.amount, c.litres), c.said) << c.language << " " << c.amount;
    }

    useLanguage("English");
    GameManager::order = {0.25f, 0.375f, 0.375f};
    GameManager::unknown = 1;
    EXPECT_EQ(ScreenReader::SayOrder(),
              "Strawberry one quarter, vanilla unknown, chocolate three eighths, the glass holds one litre.");
    useLanguage("Spanish");
    const std::string spanish = ScreenReader::SayOrder();
    EXPECT_EQ(spanish, GameManager::Language.Flavors[0] + " un cuarto, " + GameManager::Language.FlavorsInHints[1] +
                           " desconocido, " + GameManager::Language.FlavorsInHints[2] +
                           " tres octavos, el vaso lleva un litro.");
}

TEST_F(ScreenReaderTest, F1SaysTheScreenAndTheFocusedControlThenEachControlAsItIsReached) {
    open();
    ASSERT_TRUE(waitForCustomer());
    headless.pressKey(Key::Tab);
    EXPECT_TRUE(headless.said().empty()) << "nothing is said before the player asks";

    headless.pressKey(Key::F1);
    ASSERT_EQ(headless.said().size(), 1u);
    EXPECT_EQ(headless.said().back().rfind("The milkshake bar.", 0), 0u) << headless.said().back();
    const host::Widget* focused = host.eventSystem().selected();
    ASSERT_NE(focused, nullptr);
    EXPECT_NE(headless.said().back().find(ScreenReader::DescribeControl(*focused)), std::string::npos);

    // The customer opens the cloud; its button takes the focus and is said.
    const auto onCustomer = [this] {
        const host::Widget* w = host.eventSystem().selected();
        return w && w->element().tag().starts_with("buttonC");
    };
    for (int i = 0; i < 20 && !onCustomer(); ++i) headless.pressKey(Key::Tab);
    EXPECT_TRUE(headless.said().back().ends_with("A waiting customer")) << headless.said().back();
    headless.pressKey(Key::Enter);
    ASSERT_TRUE(headless.advanceUntil([this] { return headless.said().back() == "Make this order"; }, 5));
    headless.pressKey(Key::F1);
    EXPECT_NE(headless.said().back().find("A customer's order. Strawberry "), std::string::npos)
        << headless.said().back();
    EXPECT_NE(headless.said().back().find("the glass holds"), std::string::npos);

    headless.pressKey(Key::Enter);
    ASSERT_TRUE(headless.advanceUntil([this] { return headless.said().back().starts_with("strawberry slider: "); }, 5));
    EXPECT_EQ(headless.said().back(), "strawberry slider: zero");
}

// A language's words for a wrong order's restart screen, as a child hears them.
struct RestartWords {
    const char* file;
    std::array<const char*, 9> counts;  // zero to eight
    // One and many of halves, thirds, quarters, sixths and eighths.
    std::array<std::pair<int, std::array<const char*, 2>>, 5> parts;
    std::function<std::string(const std::string& flavour, const std::string& asked, const std::string& poured)> row;
    std::function<std::string(const std::string& flavour, const std::string& asked, const std::string& poured)> hidden;
    std::function<std::string(const std::string&poured, const std::string&asked)> tooMuch, tooLittle;
    const char* justRight;

    std::string say(int num, int den) const {
        if (num == 0) return counts[0];
        for (const auto& [d, names] : parts)
            if (d == den) return std::string(counts[static_cast<std::size_t>(num)]) + " " + names[num == 1 ? 0 : 1];
        return {};
    }
};

RestartWords englishRestart() {
    return {
        "English",
        {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight"},
        {{{2, {"half", "halves"}},
          {3, {"third", "thirds"}},
          {4, {"quarter", "quarters"}},
          {6, {"sixth", "sixths"}},
          {8, {"eighth", "eighths"}}}},
        [](const std::string& f, const std::string& a, const std::string& p) {
            return f + ": asked " + a + ", poured " + p + ".";
        },
        [](const std::string& f, const std::string& a, const std::string& p) {
            return f + ": the hidden amount was " + a + ", poured " + p + ".";
        },
        [](const std::string& p, const std::string& a) { return "Too much strawberry: " + p + " is more than " + a; },
        [](const std::string& p, const std::string& a) { return "Not enough strawberry: " + p + " is less than " + a; },
        "Just right!"};
}

RestartWords spanishRestart() {
    return {"Spanish",
            {"cero", "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho"},
            {{{2, {"medio", "medios"}},
              {3, {"tercio", "tercios"}},
              {4, {"cuarto", "cuartos"}},
              {6, {"sexto", "sextos"}},
              {8, {"octavo", "octavos"}}}},
            [](const std::string& f, const std::string& a, const std::string& p) {
                return f + ": pidió " + a + ", serviste " + p + ".";
            },
            [](const std::string& f, const std::string& a, const std::string& p) {
                return f + ": la cantidad escondida era " + a + ", serviste " + p + ".";
            },
            [](const std::string& p, const std::string& a) { return "Sobra fresa: " + p + " es más que " + a; },
            [](const std::string& p, const std::string& a) { return "Falta fresa: " + p + " es menos que " + a; },
            "¡Justo lo que pidió!"};
}

void PrintTo(const RestartWords& words, std::ostream* out) { *out << words.file; }

class RestartReader : public ScreenReaderTest, public testing::WithParamInterface<RestartWords> {};

TEST_P(RestartReader, AWrongOrdersRestartScreenSaysEachFlavoursAmountsAndItsHintInWords) {
    const RestartWords& words = GetParam();
    open(GameScenes::kLevelScene, words.file);
    ASSERT_NO_FATAL_FAILURE(send(false));  // the first flavour all or nothing, whichever is wrong
    const auto& set = LevelManager::selectedFractionsList.at(static_cast<std::size_t>(GameManager::index));
    const std::vector<float> order = GameManager::order;
    const int unknown = GameManager::unknown;
    const std::vector<int> quantities = GameManager::quantities;
    const auto gridOf = [&](std::size_t j) { return quantities.at(j) == 1 ? 6 : 8; };
    const auto inParts = [&](std::size_t j) { return words.say(set[j].num * gridOf(j) / set[j].den, gridOf(j)); };
    const bool tooMuch = order[0] < 0.5f;
    const std::string poured0 = words.say(tooMuch ? gridOf(0) : 0, gridOf(0));
    const std::string hint = tooMuch ? words.tooMuch(poured0, inParts(0)) : words.tooLittle(poured0, inParts(0));

    // Beside the angry boss, the first wrong flavour's hint.
    ASSERT_TRUE(headless.advanceUntil([this] { return ScreenReader::Screen(host) == "bossAngry"; }, 30));
    const std::string verdict = ScreenReader::Describe(host);
    EXPECT_TRUE(verdict.ends_with(" " + hint + ".")) << verdict;

    // Then each flavour's row: the amount asked as the order wrote it, the amount poured in its
    // slider's parts, and its hint.
    ASSERT_TRUE(headless.advanceUntil([this] { return ScreenReader::Screen(host) == "restart"; }, 10));
    const std::string said = ScreenReader::Describe(host);
    EXPECT_NE(said.find(GameManager::Language.RestartMessage + " "), std::string::npos) << said;
    for (std::size_t j = 0; j < order.size(); ++j) {
        const auto& row = static_cast<int>(j) == unknown ? words.hidden : words.row;
        const std::string told =
            row(GameManager::Language.Flavors.at(j), words.say(set[j].num, set[j].den), j == 0 ? poured0 : inParts(j)) +
            " " + (j == 0 ? hint + "." : std::string(words.justRight));
        EXPECT_NE(said.find(told), std::string::npos) << said << "\nlacks " << told;
    }
    EXPECT_EQ(said.find('/'), std::string::npos) << "amounts are said in words: " << said;
}

INSTANTIATE_TEST_SUITE_P(Languages, RestartReader, testing::Values(englishRestart(), spanishRestart()),
                         [](const testing::TestParamInfo<RestartWords>& words) {
                             return std::string(words.param.file);
                         });

TEST_F(ScreenReaderTest, TheSummarySaysTheScoreTheOrdersAndTheStarsLit) {
    open();
    ASSERT_NO_FATAL_FAILURE(send(false));
    ASSERT_TRUE(headless.advanceUntil([this] { return shown("RestartButton"); }, 40));
    ASSERT_TRUE(headless.click("RestartButton"));
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(serve(true));

    // The stars light up once they have turned, after the score has counted up.
    ASSERT_TRUE(headless.advanceUntil([this] { return screen().changeLevel; }, 30));
    ASSERT_EQ(ScreenReader::Screen(host), "summary");
    ASSERT_TRUE(headless.advanceUntil([this] { return !ScreenReader::Describe(host).ends_with("zero of three."); }, 30))
        << ScreenReader::Describe(host);
    const std::string said = ScreenReader::Describe(host);
    const host::Element* shownScore = host.findByName("score");
    ASSERT_NE(shownScore, nullptr);
    const std::string score = shownScore->getInChildren<host::Text>()->text();
    ASSERT_TRUE(score.starts_with("Score: ")) << score;
    EXPECT_EQ(said, "Level finished: your score and stars. " + score +
                        ". Right orders: 3. Wrong orders: 1. Stars: two of three.");
}

TEST_F(ScreenReaderTest, EachOfTheCompanionsPanelsIsToldAsItselfOverTheMenu) {
    open(GameScenes::kMenuScene);
    ASSERT_NE(host.instantiate(ZemAppTemplate::kPath), nullptr);
    headless.frame();
    ZemAppUI* ui = ZemAppUI::Instance();
    ASSERT_NE(ui, nullptr);
    PasswordResetPanel* reset = ui->resetPasswordPanel;
    ASSERT_NE(reset, nullptr);
    struct Case {
        // The panels on show, the recovery's steps over its first panel as the game opens them.
        std::vector<PanelBase*> shown;
        const char* screen;
    };
    const Case cases[] = {
        {{ui->loginPanel}, "login"},
        {{ui->loginPanel, ui->registerPanel}, "register"},
        {{reset}, "passwordReset"},
        {{reset, reset->method1Panel}, "recoveryQuestion"},
        {{reset, reset->method2Panel}, "recoveryLists"},
        {{reset, reset->newPasswordPanel}, "newPassword"},
        {{ui->loginPanel, ui->activeSessionPanel}, "activeSession"},
        {{ui->loginPanel, ui->alertPanel}, "alert"},
    };
    std::vector<PanelBase*> all;
    for (const Case& c : cases) all.insert(all.end(), c.shown.begin(), c.shown.end());
    const auto show = [&](const std::vector<PanelBase*>& panels) {
        if (ui->splashScreen) ui->splashScreen->element().setActive(false);
        for (PanelBase* panel : all) panel->element().setActive(false);
        for (PanelBase* panel : panels) panel->element().setActive(true);
    };
    show({});
    ASSERT_EQ(ScreenReader::Screen(host), "menu");

    for (const char* language : {"English", "Tzeltal"}) {
        useLanguage(language);
        std::vector<std::string> told;
        for (const Case& c : cases) {
            ASSERT_TRUE(std::all_of(c.shown.begin(), c.shown.end(), [](const PanelBase* p) { return p; }));
            show(c.shown);
            EXPECT_EQ(ScreenReader::Screen(host), c.screen) << language;
            const std::string said = ScreenReader::Describe(host);
            EXPECT_FALSE(said.empty()) << c.screen << " in " << language;
            EXPECT_EQ(std::count(told.begin(), told.end(), said), 0) << c.screen << " in " << language << ": " << said;
            told.push_back(said);
        }
    }

    // The words on the panel that the screen alone does not hold: the account offered, the message.
    useLanguage("English");
    show({ui->activeSessionPanel});
    ui->activeSessionPanel->userNameLabel->setText("luna");
    EXPECT_TRUE(ScreenReader::Describe(host).ends_with(" luna")) << ScreenReader::Describe(host);
    ui->alertPanel->SetMessage("We found your account!", EAlertType::Success, false);
    show({ui->alertPanel});
    EXPECT_EQ(ScreenReader::Describe(host), "A message. We found your account!");
    ui->alertPanel->SetMessage("Checking…", EAlertType::Progress, false);
    EXPECT_EQ(ScreenReader::Describe(host), "A message. Checking…") << "only the kind on show is told";
}

}  // namespace
