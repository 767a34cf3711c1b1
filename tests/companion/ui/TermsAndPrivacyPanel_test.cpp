// The terms and privacy panel on the companion template, against the fake service: the texts'
// language, their scroll views, the tabs and the full texts on the maker's site.

#include <gtest/gtest.h>

#include <string>

#include "companion/ui/CompanionPanelFixture.hpp"
#include "companion/ui/RegisterPanel.hpp"
#include "companion/ui/ScrollingText.hpp"
#include "companion/ui/TemplateParts.hpp"
#include "companion/ui/TermsAndPrivacyPanel.hpp"
#include "host/Platform.hpp"
#include "host/Scrollbar.hpp"
#include "host/Text.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::UI::RegisterTemplate;
using Orvex::Framework::UI::ScrollingText;
using Orvex::Framework::UI::TermsAndPrivacyPanel;

// The request paths by which the fake service is told apart here: answered() counts requests on
// each of them, and the long-text test replaces the answer on the first.
constexpr const char* kTerms = "/catalog/terms";
constexpr const char* kPrivacy = "/catalog/privacy";
// Put into the config by useWithPages, so that the tests can compare the opened addresses with
// known strings.
constexpr const char* kTermsPage = "https://www.zem.example.com/terms";
constexpr const char* kPrivacyPage = "https://www.zem.example.com/privacy";

class TermsAndPrivacyPanelTest : public CompanionPanelFixture {
protected:
    // The base SetUp goes first; only then is the fake service's config made current, with the
    // page addresses changed.
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        useWithPages(service.config());
    }
    // The config comes in by value, so the two addresses are written to a copy. A test may call
    // this again to replace what SetUp made current, but must do so before the panels start and
    // ask for their texts.
    static void useWithPages(ZemAppConfig config) {
        config.termsConditions = kTermsPage;
        config.noticePrivacy = kPrivacyPage;
        ZemAppConfig::SetCurrent(config);
    }

    // Opened the way a child opens it, from the registration panel.
    void openTerms() {
        // A failed ASSERT in here leaves only this helper, not the calling test, so the first
        // failure reported is the one to read.
        startPanelsOnly();
        ui().registerPanel->Show(0);
        ASSERT_TRUE(runUntil([&] { return isUp(ui().registerPanel); }, 2.0f));
        ASSERT_TRUE(click(RegisterTemplate::kPrivacyLinkButton));
        // Being up is not enough: the texts are asked for in tasks, so the wait also needs the
        // task count back at zero. Otherwise a test could read a text before its answer is in.
        ASSERT_TRUE(runUntil([&] { return isUp(terms()) && ZemApp::Instance()->runningTasks() == 0; }, 6.0f));
        headless->frame();
    }
    // Both texts asked for `times` times and answered.
    bool answered(std::size_t times) {
        // The counts must match exactly. One request too many keeps this false, so a runUntil on
        // it times out instead of passing. The task count is checked as well because a request can
        // be recorded before its answer has been handled.
        return service.requestsTo(kTerms).size() == times && service.requestsTo(kPrivacy).size() == times &&
               ZemApp::Instance()->runningTasks() == 0;
    }

    TermsAndPrivacyPanel* terms() { return ui().privacyPolicyPanel; }
    // The cast is to a reference, so a text of another type throws std::bad_cast and fails the
    // test instead of yielding a null pointer.
    ScrollingText& termsPage() { return dynamic_cast<ScrollingText&>(*terms()->termsText); }
    // False both for a hidden view and for a name that is not found; a parent that is switched off
    // hides the view too.
    bool shows(std::string_view view) {
        const host::Element* e = host().findByName(view);
        return e && e->activeInHierarchy();
    }
};

// The device's system language decides, not the sheets: German has no text of its own.
struct DeviceLanguage {
    const char* locale;
    const char* terms;
    const char* privacy;
};

class TermsLanguageTest : public TermsAndPrivacyPanelTest, public ::testing::WithParamInterface<DeviceLanguage> {};

TEST_P(TermsLanguageTest, ShowsTheVersionForTheDevicesLanguage) {
    // Set before openTerms, because the panel already asks for its texts when it is made.
    host().platform().setLocaleName(GetParam().locale);
    openTerms();
    EXPECT_EQ(terms()->termsText->text(), GetParam().terms);
    EXPECT_EQ(terms()->privacyText->text(), GetParam().privacy);
    EXPECT_TRUE(headless->isTextVisible(GetParam().terms));
    ASSERT_TRUE(click(RegisterTemplate::kPrivacyTabButton));
    EXPECT_TRUE(headless->isTextVisible(GetParam().privacy));
    EXPECT_FALSE(shows(RegisterTemplate::kTermsScrollView));
}

// German is expected to give the same texts as Spanish, which shows the fallback. The test name is
// the first two letters of the locale, "fr_CA.UTF-8" giving "fr", so a second locale of the same
// language would produce a duplicate name.
INSTANTIATE_TEST_SUITE_P(Devices, TermsLanguageTest,
                         ::testing::Values(DeviceLanguage{"en_GB.UTF-8", "Terms of use", "Privacy notice"},
                                           DeviceLanguage{"fr_CA.UTF-8", "Conditions d'utilisation",
                                                          "Avis de confidentialite"},
                                           DeviceLanguage{"de_DE.UTF-8", "Terminos de uso", "Aviso de privacidad"},
                                           DeviceLanguage{"es_MX.UTF-8", "Terminos de uso", "Aviso de privacidad"}),
                         [](const auto& tp) { return std::string(tp.param.locale).substr(0, 2); });

TEST_F(TermsAndPrivacyPanelTest, AsksOnCreationAndAgainEachTimeItShowsFromTheTop) {
    startPanelsOnly();
    ASSERT_TRUE(runUntil([&] { return answered(1); }, 3.0f)) << "asked when the panel is made";

    // Both bars are moved off the top first, where 1 is the top and 0 the bottom. Without this,
    // finding them at 1 after Show would prove nothing.
    terms()->termsVerticalScrollbar->setValue(0);
    terms()->privacyVerticalScrollbar->setValue(0.5f);
    terms()->Show(0);
    ASSERT_TRUE(runUntil([&] { return isUp(terms()); }, 2.0f));
    EXPECT_FLOAT_EQ(terms()->termsVerticalScrollbar->value(), 1);
    EXPECT_FLOAT_EQ(terms()->privacyVerticalScrollbar->value(), 1);
    // Exactly one further request for each text, counted on top of the one made at creation.
    ASSERT_TRUE(runUntil([&] { return answered(2); }, 3.0f));

    // An answer puts its bar back at the top too.
    terms()->termsVerticalScrollbar->setValue(0);
    // The handler is called directly with an empty argument, so the reset of the bar is seen
    // without another request.
    terms()->GetTermsHandler({});
    EXPECT_FLOAT_EQ(terms()->termsVerticalScrollbar->value(), 1);
}

TEST_F(TermsAndPrivacyPanelTest, WithoutServiceOrCacheTheTextsAreEmpty) {
    // Replaces the config from SetUp. The page addresses are set in this one too, which is why the
    // full-text button can still open its page.
    useWithPages(testsupport::FakeZemService::unreachableConfig());
    openTerms();
    EXPECT_EQ(terms()->termsText->text(), "");
    EXPECT_EQ(terms()->privacyText->text(), "");
    EXPECT_TRUE(isUp(terms())) << "the panel still works: back, tabs, full texts";
    ASSERT_TRUE(click(RegisterTemplate::kFullTermsButton));
    EXPECT_EQ(headless->openedUrls(), std::vector<std::string>{kTermsPage});
}

TEST_F(TermsAndPrivacyPanelTest, TabsSwitchTheViewsAndTheFullTextsOpenInTheBrowser) {
    openTerms();
    EXPECT_TRUE(shows(RegisterTemplate::kTermsScrollView));
    EXPECT_FALSE(shows(RegisterTemplate::kPrivacyScrollView));
    // The failed click must open nothing; the address list compared further down would otherwise
    // hold an extra entry.
    EXPECT_FALSE(click(RegisterTemplate::kFullPrivacyButton)) << "belongs to the hidden tab";

    ASSERT_TRUE(click(RegisterTemplate::kFullTermsButton));
    ASSERT_TRUE(click(RegisterTemplate::kPrivacyTabButton));
    EXPECT_TRUE(shows(RegisterTemplate::kPrivacyScrollView));
    EXPECT_FALSE(shows(RegisterTemplate::kTermsScrollView));
    ASSERT_TRUE(click(RegisterTemplate::kFullPrivacyButton));
    ASSERT_TRUE(click(RegisterTemplate::kTermsTabButton));
    EXPECT_TRUE(shows(RegisterTemplate::kTermsScrollView));
    // The addresses stand in the order of the clicks, and the tab clicks between them add none.
    EXPECT_EQ(headless->openedUrls(), (std::vector<std::string>{kTermsPage, kPrivacyPage}));

    // Only web pages: an address of another kind is refused and said so.
    terms()->termsConditions = "file:///etc/passwd";
    // The click itself succeeds, so the refusal shows only in the unchanged count of two and in
    // the log.
    ASSERT_TRUE(click(RegisterTemplate::kFullTermsButton));
    EXPECT_EQ(headless->openedUrls().size(), 2u);
    EXPECT_TRUE(host().log().contains("Web page could not be opened: file:///etc/passwd"));
}

TEST_F(TermsAndPrivacyPanelTest, TheShippedAddressesAreWebPages) {
    // SetUp has made the test's config current, so it must be dropped before the shipped values
    // can be read.
    ZemAppConfig::ResetCurrent();
    const ZemAppConfig& shipped = ZemAppConfig::Current();
    for (const std::string& url : {shipped.noticePrivacy, shipped.termsConditions})
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_NE(shipped.noticePrivacy, shipped.termsConditions);
}

TEST_F(TermsAndPrivacyPanelTest, ALongTextShowsThePageItsBarPointsAt) {
    std::string numbered;  // as JSON writes it: "Line 1\nLine 2..."
    // Appends a backslash and an n, not a real newline, which would be invalid inside a JSON
    // string. The last line gets none, so the parsed text has 40 lines and no empty one after
    // them.
    for (int i = 1; i <= 40; ++i) numbered += "Line " + std::to_string(i) + (i < 40 ? "\\n" : "");
    // Only terms_en holds the numbered lines; finding 40 lines below therefore also shows that
    // this field was picked and not one of the "x" texts.
    service.answerJson(kTerms,
                       R"({"s":400,"m":"CATALOG_OK","terms":"x","terms_en":")" + numbered + R"(","terms_fr":"x"})");
    openTerms();
    ScrollingText& page = termsPage();
    ASSERT_EQ(page.lines().size(), 40u);
    const std::size_t perPage = page.linesPerPage();
    // The text must overflow one page, or moving the bar could not change what is shown.
    ASSERT_LT(perPage, 40u);
    EXPECT_TRUE(headless->isTextShown("Line 1\nLine 2\n"));
    EXPECT_FALSE(headless->isTextShown("Line 40"));
    EXPECT_LT(terms()->termsVerticalScrollbar->size(), 1.0f) << "the handle tells there is more";

    // Dragged to the bottom (as the arrow keys and the pointer do), the last page shows.
    terms()->termsVerticalScrollbar->setValue(0);
    headless->frame();
    EXPECT_TRUE(headless->isTextShown("Line 40"));
    EXPECT_FALSE(headless->isTextShown("Line 1\n"));
    EXPECT_EQ(page.firstShownLine(), 40 - perPage);

    // A word longer than a line is cut, and no line is longer than a line's width.
    terms()->termsText->setText(std::string(300, 'a') + " ok");
    const auto& lines = page.lines();
    ASSERT_GE(lines.size(), 2u);
    // The number of whole characters that fit: a width of 605 with characters 10 wide gives 60, as
    // the cast drops the fraction.
    const auto columns =
        static_cast<std::size_t>(page.element().size().x / (page.fontSize() * ScrollingText::kCharacterWidth));
    for (const auto& line : lines) EXPECT_LE(line.size(), columns) << line;
    // The short word and its space stay on the line with the tail of the cut word, so nothing is
    // lost at the end.
    EXPECT_EQ(lines.back().substr(lines.back().size() - 3), " ok");
}

}  // namespace
}  // namespace companiontest
