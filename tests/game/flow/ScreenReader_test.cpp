// The game in words: amounts and the order as a child hears them, in two languages, F1 that
// says the screen and the focused control, after which each control is said as it is reached,
// and each of the companion's panels told as itself.

#include <gtest/gtest.h>

#include <algorithm>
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

// Each test runs on the level scenario fixture, with the words taken from the game's own language
// files and not from a record made up here.
class ScreenReaderTest : public gametest::LevelScenario {
protected:
    // Replaces the global language record, so it decides the wording of every later call until it
    // is used again. A failed ASSERT_TRUE leaves only this helper: the test would go on in the
    // language that was set before.
    void useLanguage(const std::string& language) {
        const auto file = host.resources().loadText("languages/" + language);
        ASSERT_TRUE(file);
        const auto texts = Orvex::Framework::Utils::OrvexSerialization::FromJson<LanguageManager>(*file);
        ASSERT_TRUE(texts);
        GameManager::Language = *texts;
    }
};

TEST_F(ScreenReaderTest, AmountsAndTheOrderAreSaidInWordsInTheChildsLanguage) {
    // One amount and the exact words expected for it. With litres set, the unit is part of the
    // phrase, and a fraction takes "of a": 0.75 is "three quarters of a litre", while 1 is "one
    // litre".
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
        // The language is set again for each row, since rows of both languages share one table and
        // the speech reads the global record.
        useLanguage(c.language);
        EXPECT_EQ(ScreenReader::SayAmount(c.amount, c.litres), c.said) << c.language << " " << c.amount;
    }

    useLanguage("English");
    // The three amounts add up to 0.25 + 0.375 + 0.375 = 1, which is where "the glass holds one
    // litre" comes from.
    GameManager::order = {0.25f, 0.375f, 0.375f};
    // An index into the order, counted from 0: 1 is vanilla, so its 0.375 must be withheld and
    // told as unknown, though the chocolate's equal 0.375 is still said.
    GameManager::unknown = 1;
    EXPECT_EQ(ScreenReader::SayOrder(),
              "Strawberry one quarter, vanilla unknown, chocolate three eighths, the glass holds one litre.");
    useLanguage("Spanish");
    // The flavour names are taken from the loaded record, so the test holds the grammar and not
    // the spelling of the names. The name that opens the sentence comes from Flavors, the two
    // inside it from FlavorsInHints.
    const std::string spanish = ScreenReader::SayOrder();
    EXPECT_EQ(spanish, GameManager::Language.Flavors[0] + " un cuarto, " + GameManager::Language.FlavorsInHints[1] +
                           " desconocido, " + GameManager::Language.FlavorsInHints[2] +
                           " tres octavos, el vaso lleva un litro.");
}

TEST_F(ScreenReaderTest, F1SaysTheScreenAndTheFocusedControlThenEachControlAsItIsReached) {
    open();
    ASSERT_TRUE(waitForCustomer());
    // Moves the focus before F1 has been pressed, which shows that the speech is off at first and
    // not merely without a control to name.
    headless.pressKey(Key::Tab);
    EXPECT_TRUE(headless.said().empty()) << "nothing is said before the player asks";

    headless.pressKey(Key::F1);
    ASSERT_EQ(headless.said().size(), 1u);
    // rfind with position 0 can match only at the start of the text, so this tests a prefix: the
    // screen is told before the control.
    EXPECT_EQ(headless.said().back().rfind("The milkshake bar.", 0), 0u) << headless.said().back();
    const host::Widget* focused = host.eventSystem().selected();
    ASSERT_NE(focused, nullptr);
    // The expected words are asked of DescribeControl for the control that really holds the focus,
    // so the test does not depend on which one Tab reached.
    EXPECT_NE(headless.said().back().find(ScreenReader::DescribeControl(*focused)), std::string::npos);

    // The customer opens the cloud; its button takes the focus and is said.
    const auto onCustomer = [this] {
        // Nothing may be selected yet, so the pointer is checked before its tag is read.
        const host::Widget* w = host.eventSystem().selected();
        return w && w->element().tag().starts_with("buttonC");
    };
    // Twenty presses are a ceiling, so a customer who can't be reached ends in a failed
    // expectation below and not in an endless loop.
    for (int i = 0; i < 20 && !onCustomer(); ++i) headless.pressKey(Key::Tab);
    EXPECT_TRUE(headless.said().back().ends_with("A waiting customer")) << headless.said().back();
    headless.pressKey(Key::Enter);
    // The button is reached some time after Enter, so the test runs frames until the last thing
    // said is its name, and gives up at the limit.
    ASSERT_TRUE(headless.advanceUntil([this] { return headless.said().back() == "Make this order"; }, 5));
    headless.pressKey(Key::F1);
    // A second F1 tells the whole screen anew, now with the order in it. The amounts depend on the
    // level's order, so only the fixed words around them are checked.
    EXPECT_NE(headless.said().back().find("A customer's order. Strawberry "), std::string::npos)
        << headless.said().back();
    EXPECT_NE(headless.said().back().find("the glass holds"), std::string::npos);

    headless.pressKey(Key::Enter);
    // First waits for any words about the slider, then checks the full sentence, so a wrong value
    // is reported as a difference and not as a wait that ran out.
    ASSERT_TRUE(headless.advanceUntil([this] { return headless.said().back().starts_with("strawberry slider: "); }, 5));
    EXPECT_EQ(headless.said().back(), "strawberry slider: zero");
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
        // The name ScreenReader::Screen must give while exactly these panels are on show. Where
        // two are active, it belongs to the later one: login with register over it is "register".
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
    // Every panel named in any case, repeats included: the login panel and the first recovery
    // panel each come four times. Switching one off again changes nothing, so the list is not
    // thinned out.
    std::vector<PanelBase*> all;
    for (const Case& c : cases) all.insert(all.end(), c.shown.begin(), c.shown.end());
    // Makes exactly the given panels active. All are switched off before the wanted ones go on;
    // the other way round would hide them again. The splash belongs to no case, so it is put away
    // separately.
    const auto show = [&](const std::vector<PanelBase*>& panels) {
        if (ui->splashScreen) ui->splashScreen->element().setActive(false);
        for (PanelBase* panel : all) panel->element().setActive(false);
        for (PanelBase* panel : panels) panel->element().setActive(true);
    };
    // With every panel away the menu underneath must be told, which proves that the names found
    // below come from the panels.
    show({});
    ASSERT_EQ(ScreenReader::Screen(host), "menu");

    for (const char* language : {"English", "Tzeltal"}) {
        useLanguage(language);
        // Starts empty for each language, so descriptions are compared only within one language.
        std::vector<std::string> told;
        for (const Case& c : cases) {
            ASSERT_TRUE(std::all_of(c.shown.begin(), c.shown.end(), [](const PanelBase* p) { return p; }));
            show(c.shown);
            EXPECT_EQ(ScreenReader::Screen(host), c.screen) << language;
            const std::string said = ScreenReader::Describe(host);
            EXPECT_FALSE(said.empty()) << c.screen << " in " << language;
            // The text is looked up before it is added, so a count of 0 means no earlier panel in
            // this language was described in the same words.
            EXPECT_EQ(std::count(told.begin(), told.end(), said), 0) << c.screen << " in " << language << ": " << said;
            told.push_back(said);
        }
    }

    // The words on the panel that the screen alone does not hold: the account offered, the message.
    useLanguage("English");
    show({ui->activeSessionPanel});
    // Sets the label directly, without a login, and expects the name to close the description.
    ui->activeSessionPanel->userNameLabel->setText("luna");
    EXPECT_TRUE(ScreenReader::Describe(host).ends_with(" luna")) << ScreenReader::Describe(host);
    ui->alertPanel->SetMessage("We found your account!", EAlertType::Success, false);
    show({ui->alertPanel});
    EXPECT_EQ(ScreenReader::Describe(host), "A message. We found your account!");
    // The panel stays on show while its message changes kind from success to progress. The earlier
    // words must be gone from the description, not joined to the new ones.
    ui->alertPanel->SetMessage("Checking…", EAlertType::Progress, false);
    EXPECT_EQ(ScreenReader::Describe(host), "A message. Checking…") << "only the kind on show is told";
}

}  // namespace
