// The version-update panel: the game's icon leads to the store, and nothing dismisses it.

#include <gtest/gtest.h>

#include "companion/ui/CompanionPanelFixture.hpp"
#include "host/Button.hpp"
#include "host/Image.hpp"

namespace companiontest {
namespace {

using Orvex::Framework::UI::VersionUpdatePanel;

class VersionUpdatePanelTest : public CompanionPanelFixture {
protected:
    void SetUp() override {
        CompanionPanelFixture::SetUp();
        useNoService();
        startPanelsOnly();
    }
    VersionUpdatePanel* panel() { return ui().versionUpdatePanel; }
};

TEST_F(VersionUpdatePanelTest, TheGamesIconOpensTheStoreAndThePanelStays) {
    // The icon is set on the app before Show. Afterwards both the panel's own image field and the
    // sprite on its button must carry it.
    ZemApp::Instance()->icon = host::Sprite{"fraction_shake_icon"};
    // Despite its name, getLink takes the address in; the store button opens it later.
    panel()->getLink("https://play.example.com/store/apps/details?id=mx.orvex.fractionshake");
    panel()->Show(0.5f);
    ASSERT_TRUE(runUntil([&] { return isUp(panel()); }, 1.5f));
    EXPECT_EQ(panel()->image.name, "fraction_shake_icon");
    EXPECT_EQ(panel()->button->element().get<host::Image>()->sprite().name, "fraction_shake_icon");
    EXPECT_TRUE(panel()->panelUpdate->activeSelf());

    ASSERT_TRUE(click(ZemAppTemplate::kStoreButton));
    EXPECT_EQ(headless->openedUrls(),
              std::vector<std::string>{"https://play.example.com/store/apps/details?id=mx.orvex.fractionshake"});
    // Neither the click on the store button nor five further seconds may close the panel.
    headless->advance(5.0f);
    EXPECT_TRUE(isUp(panel()));
}

// The link comes from the service: only a web address reaches the device's browser.
TEST_F(VersionUpdatePanelTest, ALinkThatIsNoWebAddressIsNotOpened) {
    panel()->getLink("file:///etc/passwd");
    panel()->Show(0);
    ASSERT_TRUE(runUntil([&] { return isUp(panel()); }, 1.0f));
    // The link is handed over without complaint and the button can still be clicked, so the only
    // sign of the refusal checked here is that no address was opened.
    ASSERT_TRUE(click(ZemAppTemplate::kStoreButton));
    EXPECT_TRUE(headless->openedUrls().empty());
}

}  // namespace
}  // namespace companiontest
