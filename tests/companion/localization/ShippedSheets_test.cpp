// The sheets shipped in assets/: every key a panel looks up, and every message key the service
// answers with to a panel, has a text in every language of its sheet.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "companion/localization/OrvexLanguage.hpp"
#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/protocol/ServiceMessageKeys.hpp"
#include "companion/support/CompanionState.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"

namespace {

using namespace Orvex::Framework::Localization;

constexpr LanguageCode kShipped[] = {LanguageCode::ES, LanguageCode::EN,  LanguageCode::PT,
                                     LanguageCode::FR, LanguageCode::TZH, LanguageCode::NAH};

// The sheet of the panel that shows a result code's message; empty when no panel shows it.
std::string_view sheetShowing(int code) {
    switch (code / 100) {
        case 2: return PanelSheetKeys::kLoginSheet;
        case 3: return PanelSheetKeys::kRegisterSheet;
        case 8:
        case 9: return PanelSheetKeys::kPasswordResetSheet;
        default: return {};
    }
}

struct ShippedSheets : testsupport::CompanionTest {
    host::headless::HeadlessHost headless{host::HostOptions{.echoLog = false}};
    void SetUp() override { headless.host().platform().setLocaleName("C"); }
};

TEST_F(ShippedSheets, EveryLanguageHasEveryKeyOfEverySheetWithAText) {
    const auto& titles = OrvexLanguage::settings().sheetTitles;
    for (const auto title :
         {PanelSheetKeys::kLoginSheet, PanelSheetKeys::kRegisterSheet, PanelSheetKeys::kPasswordResetSheet})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;

    for (const LanguageCode lang : kShipped) {
        const std::string name(LanguageCodeName(lang));
        ASSERT_TRUE(OrvexLanguage::SwitchLanguage(lang)) << name;
        for (const auto& [key, sheet] : PanelSheetKeys::kAll)
            EXPECT_TRUE(OrvexLanguage::Has(key, sheet)) << name << " " << sheet << ": " << key;
        for (const auto& entry : ServiceMessageKeys::kAll) {
            const std::string_view sheet = sheetShowing(entry.code);
            if (sheet.empty()) continue;
            EXPECT_TRUE(OrvexLanguage::Has(entry.key, sheet)) << name << " " << sheet << ": " << entry.key;
        }
        for (const auto& [sheet, entries] : OrvexLanguage::CurrentEntrySheets())
            for (const auto& [key, text] : entries) EXPECT_FALSE(text.empty()) << name << " " << sheet << ": " << key;
    }
    for (const auto& line : headless.host().log().lines())
        EXPECT_NE(line.level, host::LogLevel::Error) << line.text;  // a broken file, a missing sheet
}

// The registration panel picks the security questions' language from this label's exact text;
// Tzeltal and Nahuatl speakers get the Spanish ones, the language of their schools.
TEST_F(ShippedSheets, ThePasswordLabelTellsTheRegistrationPanelItsLanguage) {
    const struct {
        LanguageCode lang;
        const char* text;
    } expected[] = {{LanguageCode::ES, "Contraseña"},
                    {LanguageCode::FR, "Mot de passe"},
                    {LanguageCode::PT, "Senha"},
                    {LanguageCode::TZH, "Contraseña"},
                    {LanguageCode::NAH, "Contraseña"}};
    for (const auto& [lang, text] : expected) {
        ASSERT_TRUE(OrvexLanguage::SwitchLanguage(lang));
        EXPECT_EQ(OrvexLanguage::Get(PanelSheetKeys::kPasswordLabel, PanelSheetKeys::kRegisterSheet), text);
    }
    ASSERT_TRUE(OrvexLanguage::SwitchLanguage(LanguageCode::EN));
    const std::string english = OrvexLanguage::Get(PanelSheetKeys::kPasswordLabel, PanelSheetKeys::kRegisterSheet);
    for (const auto& [lang, text] : expected) EXPECT_NE(english, text);
}

TEST(ServiceMessageKeys, EachResultCodeHasItsOwnKey) {
    const auto& all = ServiceMessageKeys::kAll;
    for (auto a = all.begin(); a != all.end(); ++a) {
        EXPECT_EQ(ServiceMessageKeys::ForResult(a->code), a->key);
        for (auto b = a + 1; b != all.end(); ++b) {
            EXPECT_NE(a->code, b->code);
            EXPECT_NE(a->key, b->key);
        }
    }
    EXPECT_EQ(ServiceMessageKeys::ForResult(999), "");
}

}  // namespace
