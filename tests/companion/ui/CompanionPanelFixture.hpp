#pragma once
// The companion template on a headless host tied to a FakeZemService on 127.0.0.1, so its
// answers arrive between two frames; the device plugin's folder and the data folder in a
// temporary folder of the test. The device speaks English, so the EN sheets are shown.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "companion/localization/OrvexLanguage.hpp"
#include "companion/localization/PanelSheetKeys.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/managers/ZemAppConfig.hpp"
#include "companion/managers/ZemAppPluginBridge.hpp"
#include "companion/support/CompanionState.hpp"
#include "companion/support/FakeZemService.hpp"
#include "companion/ui/ActiveSessionPanel.hpp"
#include "companion/ui/AlertPanel.hpp"
#include "companion/ui/LoginPanel.hpp"
#include "companion/ui/TrophiesPanel.hpp"
#include "companion/ui/VersionUpdatePanel.hpp"
#include "companion/ui/ZemAppSplash.hpp"
#include "companion/ui/ZemAppTemplate.hpp"
#include "companion/ui/ZemAppUI.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"

namespace companiontest {

using Orvex::Framework::Localization::OrvexLanguage;
using Orvex::Framework::Localization::PanelSheetKeys;
using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using Orvex::Framework::Managers::ZemAppPluginBridge;
using Orvex::Framework::UI::EAlertType;
using Orvex::Framework::UI::PanelBase;
using Orvex::Framework::UI::ZemAppTemplate;
using Orvex::Framework::UI::ZemAppUI;

inline constexpr const char* kTestToken = "e8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e2";

// The text of a key of the login sheet, which must exist: a test comparing against a missing
// text would pass for the wrong reason.
inline std::string loginText(std::string_view key) {
    const std::string text = OrvexLanguage::Get(key, PanelSheetKeys::kLoginSheet);
    EXPECT_FALSE(text.empty() || text.front() == '!') << "no text for " << key;
    return text;
}

class CompanionPanelFixture : public testsupport::CompanionTest {
protected:
    void SetUp() override {
        ::setenv(ZemAppConfig::kTokenVariable, kTestToken, 1);
        ZemAppPluginBridge::SetSharedFolder(folder.path() / "shared");
        host::HostOptions options;
        options.dataFolder = folder.path() / "data";
        options.echoLog = false;
        std::filesystem::create_directories(options.dataFolder);
        headless = std::make_unique<host::headless::HeadlessHost>(options);
        headless->tieNetwork(service.peer());
        host().platform().setLocaleName("en_US.UTF-8");
        ZemAppTemplate::Register(host());
    }

    void TearDown() override {
        headless.reset();
        ZemAppPluginBridge::SetSharedFolder(std::nullopt);
        ZemAppConfig::ResetCurrent();
        ::unsetenv(ZemAppConfig::kTokenVariable);
    }

    static void useNoService() { ZemAppConfig::SetCurrent(testsupport::FakeZemService::unreachableConfig()); }

    // The whole companion, as the game's start-up bridge makes it, and its first frame (in
    // which the panels hide themselves).
    void startCompanion() {
        ASSERT_NE(host().instantiate(ZemAppTemplate::kPath), nullptr);
        headless->frame();
    }

    // The companion without its start-up: no splash, no checks; panels are shown by the test.
    void startPanelsOnly() {
        ASSERT_NE(host().instantiate(ZemAppTemplate::kPath), nullptr);
        ZemApp::Instance()->setEnabled(false);
        ui().splashScreen->element().setActive(false);
        headless->frame();
    }

    host::Host& host() { return headless->host(); }
    ZemAppUI& ui() { return *ZemAppUI::Instance(); }
    Orvex::Framework::UI::AlertPanel& alert() { return *ui().alertPanel; }

    bool runUntil(const std::function<bool()>& condition, float seconds) {
        return headless->advanceUntil(condition, seconds);
    }
    // Popped in and standing at its full size.
    static bool isUp(const PanelBase* panel) {
        return panel && panel->element().activeInHierarchy() && panel->element().localScale() == host::Vec2{1, 1};
    }
    static bool isGone(const PanelBase* panel) { return panel && !panel->element().activeSelf(); }
    bool alertShows(EAlertType type, const std::string& message) {
        return isUp(&alert()) && alert().curretAlertType == type && headless->isTextVisible(message);
    }
    bool click(std::string_view name) { return headless->click(name); }
    bool type(std::string_view field, std::string_view text) { return headless->type(field, text); }

    testsupport::TempFolder folder{"companion-panels"};
    testsupport::FakeZemService service;
    std::unique_ptr<host::headless::HeadlessHost> headless;
};

}  // namespace companiontest
