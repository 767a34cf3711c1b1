// Every companion panel on a device that speaks Tzeltal or Nahuatl: the words on it are that
// language's sheets' own, never an English text standing in for a missing one.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "companion/localization/LanguageCode.hpp"
#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/ui/PanelBase.hpp"
#include "host/Resources.hpp"

namespace {

using namespace companiontest;
using Orvex::Framework::Localization::LanguageCode;
using Orvex::Framework::Localization::LanguageCodeName;

// The locale is what the platform reports, and the code is the language the companion has to
// derive from it.
struct DeviceLanguage {
    const char* locale;
    LanguageCode code;
};

// gtest finds this by argument-dependent lookup and prints the locale in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const DeviceLanguage& d, std::ostream* os) { *os << d.locale; }

class PanelLanguages : public CompanionPanelFixture, public ::testing::WithParamInterface<DeviceLanguage> {
protected:
    // The texts of every sheet of a language, as shipped.
    std::set<std::string> sheetTexts(std::string_view lang) {
        std::set<std::string> texts;
        for (const std::string& title : OrvexLanguage::settings().sheetTitles) {
            // The file name is the folder, the language, an underscore and the sheet's title. A
            // missing file is reported and then read as empty text, so the loop goes on to the
            // other sheets.
            const auto file = host().resources().loadText(std::string(OrvexLanguage::kResourceFolder) +
                                                          std::string(lang) + "_" + title);
            EXPECT_TRUE(file.has_value()) << lang << " " << title;
            std::string error;
            const auto sheet = OrvexLanguage::ReadSheet(file.value_or(""), error);
            EXPECT_TRUE(sheet.has_value()) << lang << " " << title << ": " << error;
            if (sheet)
                for (const auto& [key, text] : *sheet) texts.insert(text);
        }
        return texts;
    }

    struct Shown {
        std::string panel;
        std::vector<std::string> texts;
    };

    // Each panel of the canvas popped in alone, with the texts it shows.
    std::vector<Shown> everyPanel() {
        std::vector<Shown> shown;
        // Without a canvas the list comes back empty, and the test's check for at least 8 panels
        // fails.
        host::Element* canvas = host().findByName(ZemAppTemplate::kCanvas);
        if (!canvas) return shown;
        for (std::size_t i = 0; i < canvas->childCount(); ++i) {
            host::Element& e = canvas->child(i);
            auto* panel = e.get<PanelBase>();
            if (!panel) continue;
            panel->Show(0);
            // ADD_FAILURE reports without leaving the function, so one stuck panel does not keep
            // the others from being looked at.
            if (!runUntil([&] { return isUp(panel); }, 5.0f)) ADD_FAILURE() << e.name() << " never popped in";
            shown.push_back({e.name(), headless->visibleTexts()});
            panel->Hide();
            // visibleTexts covers the whole screen, so a panel has to be gone before the next one
            // is shown, or its texts would be counted under the wrong name.
            if (!runUntil([&] { return isGone(panel); }, 5.0f)) ADD_FAILURE() << e.name() << " never went";
        }
        return shown;
    }
};

TEST_P(PanelLanguages, EveryPanelShowsTheDevicesLanguageAndNoEnglish) {
    const DeviceLanguage& device = GetParam();
    const std::string lang(LanguageCodeName(device.code));
    useNoService();
    // Set before the panels start, and the language is confirmed right after. With the wrong
    // language, each text check below would fail for the same single reason.
    host().platform().setLocaleName(device.locale);
    startPanelsOnly();
    ASSERT_EQ(OrvexLanguage::CurrentLanguage(), device.code);

    const std::set<std::string> own = sheetTexts(lang);
    const std::set<std::string> english = sheetTexts("EN");
    // Adds 1 for each shown text found in the language's own sheets, over the panels and the alert
    // box; a text shown twice counts twice.
    std::size_t fromSheets = 0;
    const auto check = [&](const std::string& panel, const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            // This compares spelling only: a word written the same in both languages would count
            // as English. The size check below it keeps a lone "!" from being taken for the marker
            // of a missing text.
            EXPECT_FALSE(english.contains(text)) << lang << " " << panel << " shows English: \"" << text << "\"";
            EXPECT_FALSE(text.size() > 1 && text.front() == '!' && text.back() == '!')
                << lang << " " << panel << " lacks a text: " << text;
            fromSheets += own.contains(text);
        }
    };
    const std::vector<Shown> panels = everyPanel();
    EXPECT_GE(panels.size(), 8u) << "the companion's panels";
    for (const Shown& shown : panels) check(shown.panel, shown.texts);

    // A message of the alert box: the login, offline.
    ui().loginPanel->Show(0);
    ASSERT_TRUE(runUntil([&] { return isUp(ui().loginPanel); }, 5.0f));
    ASSERT_TRUE(type(ZemAppTemplate::kUserNameField, "luna") && type(ZemAppTemplate::kPasswordField, "secreto") &&
                click(ZemAppTemplate::kLoginButton));
    const std::string offline = loginText(PanelSheetKeys::kErrorNoInternet);
    // Checked against the sheets before it is waited for on screen, so the alert cannot pass with
    // an English text.
    EXPECT_TRUE(own.contains(offline));
    EXPECT_TRUE(runUntil([&] { return alertShows(EAlertType::Error, offline); }, 10.0f)) << lang;
    check("alert", headless->visibleTexts());

    // Every title, caption, button and placeholder of the login, registration, recovery and
    // session panels.
    EXPECT_GE(fromSheets, 35u) << lang;
}

INSTANTIATE_TEST_SUITE_P(Companion, PanelLanguages,
                         ::testing::Values(DeviceLanguage{"tzh_MX.UTF-8", LanguageCode::TZH},
                                           DeviceLanguage{"nah_MX.UTF-8", LanguageCode::NAH}),
                         [](const ::testing::TestParamInfo<DeviceLanguage>& param) {
                             return std::string(LanguageCodeName(param.param.code));
                         });

}  // namespace
