// Texts take their Tzeltal and Nahuatl sizes, and follow a switch of the language.

#include "game/languages/AdjustFontSize.hpp"

#include <gtest/gtest.h>

#include <string>

#include "game/languages/ReadLanguage.hpp"
#include "game/support/GameState.hpp"
#include "game/support/LanguageFixtures.hpp"
#include "host/Platform.hpp"
#include "host/Text.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "scenes/parts/GameManagerElement.hpp"

namespace {

using AdjustFontSizeTest = testsupport::GameTest;

// Runs each language on a fresh host that starts in English, with the sizes 30, 28 and 40 set on
// every label. One label is made before the switch and must change in place; another is made after
// it and must start with the right size. Only Tzeltal and Nahuatl have sizes of their own, so
// Spanish and French keep the original 40.
TEST_F(AdjustFontSizeTest, EachLanguageGivesItsSizeAtOnceAndAfterASwitch) {
    struct Case {
        const char* language;
        float size;
    };
    const Case cases[] = {{"Tzeltal", 30}, {"Nahuatl", 28}, {"Spanish", 40}, {"French", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The chosen language is static state, so without the reset a row would begin in the
        // language of the row before.
        gametest::resetLanguageState();
        host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
        host::Host& h = headless.host();
        // An English device makes the first label start at 40, a size that differs from both
        // special ones.
        h.platform().setLocaleName("en_US.UTF-8");
        gametest::useLanguageFixtures(h);
        ReadLanguage& language = *GameManagerElement::Build(h).get<ReadLanguage>();

        auto makeLabel = [&h](const char* name) -> host::Text& {
            const host::Host::BuildScope scope(h);  // its hooks see the sizes below
            host::Element& e = h.createElement(name);
            auto& text = e.add<host::Text>();
            auto& fit = e.add<AdjustFontSize>();
            fit.fontSizeInTzeltal = 30;
            fit.fontSizeInNahuatl = 28;
            fit.fontSizeOriginal = 40;
            return text;
        };
        host::Text& before = makeLabel("Before");
        EXPECT_EQ(before.fontSize(), 40) << "English";
        language.SelectedLanguage(std::string(c.language));
        EXPECT_EQ(before.fontSize(), c.size) << "a label already shown follows the switch";
        EXPECT_EQ(makeLabel("After").fontSize(), c.size) << "a label shown later starts right";
    }
}

}  // namespace
