// The game in words: amounts and the order as a child hears them, in two languages, and F1 that
// says the screen and the focused control, after which each control is said as it is reached.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/GameManager.hpp"
#include "game/flow/ScreenReader.hpp"
#include "game/scenarios/LevelScenarioFixture.hpp"
#include "host/Element.hpp"
#include "host/EventSystem.hpp"
#include "host/Input.hpp"
#include "host/Widget.hpp"

namespace {

using host::Key;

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

}  // namespace
