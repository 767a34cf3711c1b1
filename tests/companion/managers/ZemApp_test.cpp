/*
 * Exercises the companion manager's class-wide player, platform name and date helpers, then the
 * loading of its configuration and application token. Player cases go through static calls without
 * a host, while platform, lifecycle and configuration file cases build a headless host first.
 * Dates are local wall-clock values made by at() and checked against their text form in both
 * directions. The token cases change process environment variables and a file between reads, so
 * the order of their steps decides which source answers.
 */
#include "companion/managers/ZemApp.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "companion/managers/ZemAppConfig.hpp"
#include "companion/support/CompanionState.hpp"
#include "host/Element.hpp"
#include "host/Host.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppConfig;
using namespace std::chrono;

// Hosts built from these options do not echo their log, yet its lines stay available to
// log().contains().
host::HostOptions quietOptions() {
    host::HostOptions options;
    options.echoLog = false;
    return options;
}

// Cases on the manager's class-wide state.
using ZemAppPlayer = testsupport::CompanionTest;
using ZemAppLifecycle = testsupport::CompanionTest;

// ---- the current player

TEST_F(ZemAppPlayer, WithoutAPlayerTheSameDefaultPlayerIsReturned) {
    // Held by reference so that the address comparison below can show that repeated reads hand
    // back one stored object, not equal copies.
    const ZemApp::PlayerData& first = ZemApp::playerData();
    EXPECT_EQ(first.id, "0");
    EXPECT_EQ(first.username, "Default");
    EXPECT_TRUE(first.password.empty() && first.avatar.empty() && first.edad.empty() && first.status.empty());
    EXPECT_EQ(&ZemApp::playerData(), &first);
    EXPECT_EQ(ZemApp::userName(), "Default");
    EXPECT_EQ(ZemApp::userAge(), "");
}

TEST_F(ZemAppPlayer, SettingAPlayerAndThenNoneBringsTheDefaultPlayerBack) {
    ZemApp::PlayerData ana("55", "ana");
    ana.avatar = "3";
    ana.edad = "8";
    ZemApp::SetPlayerData(ana);
    EXPECT_EQ(ZemApp::playerData().id, "55");
    EXPECT_EQ(ZemApp::userName(), "ana");
    EXPECT_EQ(ZemApp::userAvatar(), "3");
    EXPECT_EQ(ZemApp::userAge(), "8");

    // An empty optional clears the player, and neither ana's id nor her name may show through on
    // the next read.
    ZemApp::SetPlayerData(std::nullopt);
    EXPECT_EQ(ZemApp::playerData().id, "0");
    EXPECT_EQ(ZemApp::userName(), "Default");
    ASSERT_TRUE(ZemApp::_playerData);  // reading made and kept it
}

TEST(ZemAppPlatform, OnlyIPhoneAndWindowsHaveTheirOwnName) {
    host::headless::HeadlessHost headless(quietOptions());
    // Two kinds have a name of their own; the others share the Android answer, including desktops,
    // WebGL and the editor.
    const struct {
        host::PlatformKind kind;
        const char* name;
    } cases[] = {
        {host::PlatformKind::IPhone, "ios"},         {host::PlatformKind::WindowsDesktop, "windows"},
        {host::PlatformKind::Android, "android"},    {host::PlatformKind::LinuxDesktop, "android"},
        {host::PlatformKind::MacDesktop, "android"}, {host::PlatformKind::WebGL, "android"},
        {host::PlatformKind::Editor, "android"},
    };
    for (const auto& c : cases) {
        // The kind changes on one live host, so OperativeSystem() has to ask the platform on each
        // call and not remember its first answer.
        headless.host().platform().setKind(c.kind);
        EXPECT_EQ(ZemApp::OperativeSystem(), c.name) << static_cast<int>(c.kind);
    }
}

TEST_F(ZemAppLifecycle, TheManagerSurvivesSceneChangesAndStartsWithoutSession) {
    host::headless::HeadlessHost headless(quietOptions());
    // A session is planted first so that the last check proves start-up clears it; starting from
    // none, that check would pass without any work being done.
    ZemApp::currentGameSesion = ZemApp::GameSessionData{};
    host::Element& element = headless.host().createElement("ZemApp");
    ZemApp& app = element.add<ZemApp>();
    app.setEnabled(false);
    EXPECT_EQ(ZemApp::instance, &app);
    // Moving under the survivor root is what carries the element through a scene change. It is in
    // place even though the component was disabled right after being added and no frame has run.
    EXPECT_EQ(element.parent(), &headless.host().survivorRoot());
    EXPECT_FALSE(ZemApp::currentGameSesion);
}

// ---- dates

ZemApp::DateTime at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    // local_days is midnight of the date with no time zone attached, and the time of day is added
    // as a duration: 09:05:03 adds 32400 + 300 + 3 = 32703 seconds.
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

TEST(ZemAppDates, WrittenWithTwoDigitFieldsAndReadBack) {
    // The pair 09:05:03 and 21:05:03 rules out a 12-hour clock, and 00:00:05 shows midnight
    // written as 00. Year 987 gets no leading zero, and 9999 is the last year that can be read
    // back.
    const struct {
        ZemApp::DateTime date;
        const char* text;
    } cases[] = {
        {at(2019, 3, 7, 9, 5, 3), "2019-03-07 09:05:03"},  {at(2019, 3, 7, 21, 5, 3), "2019-03-07 21:05:03"},
        {at(2020, 1, 1, 0, 0, 5), "2020-01-01 00:00:05"},  {at(2024, 2, 29, 23, 59, 59), "2024-02-29 23:59:59"},
        {at(987, 12, 31, 12, 0, 0), "987-12-31 12:00:00"}, {at(9999, 12, 31, 23, 59, 59), "9999-12-31 23:59:59"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZemApp::DateTimeToPHPString(c.date), c.text);
        EXPECT_EQ(ZemApp::PHPStringToDateTime(c.text), c.date) << c.text;
    }
    // Written with all its digits, but beyond the years that are read back.
    EXPECT_EQ(ZemApp::DateTimeToPHPString(at(12345, 6, 1, 1, 2, 3)), "12345-06-01 01:02:03");
}

TEST(ZemAppDates, AbsentOrUnreadableTextsAreTheEarliestDate) {
    // Covers missing parts, month 13, 30 February, hour 24, trailing text, wrong separators and
    // years outside 1 to 9999. The very large years matter because a year cut to 16 bits can land
    // back in range: 70000 - 65536 = 4464, so the range has to be tested on the full number.
    for (const char* text :
         {"", "yesterday", "2019-03-07", "2019-03-07 09:05", "2019-13-01 00:00:00", "2019-02-30 00:00:00",
          "2019-03-07 24:00:00", "2019-03-07 09:05:03 PM", "2019/03/07 09:05:03", "-5-01-01 00:00:00",
          "0-01-01 00:00:00", "10000-01-01 00:00:00", "12345-06-01 01:02:03", "32768-01-01 00:00:00",
          "40000-01-01 00:00:00", "70000-01-01 00:00:00", "260212-02-05 01:00:25", "99999999999-01-01 00:00:00"})
        EXPECT_EQ(ZemApp::PHPStringToDateTime(text), ZemApp::EarliestDate()) << text;
    // One second into year 1 is a readable date and must sort after the value that stands for
    // failure.
    EXPECT_LT(ZemApp::EarliestDate(), ZemApp::PHPStringToDateTime("1-01-01 00:00:01"));
}

TEST(ZemAppDates, NowIsTheDeviceClocksLocalTime) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm counts years from 1900 and months from 0, so March 2019 arrives as 119 and 2 and
    // needs both offsets.
    const auto expected = at(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                             static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min, local.tm_sec);
    const ZemApp::DateTime now = ZemApp::Now();
    // The two clock readings are taken one after the other, so a second may tick over between
    // them.
    EXPECT_LE(abs(now - expected), seconds(2));
    // The text holds whole seconds, so exact equality after the round trip also shows that Now()
    // carries no fraction of a second.
    EXPECT_EQ(ZemApp::PHPStringToDateTime(ZemApp::DateTimeToPHPString(now)), now);
}

// ---- configuration and the application token

TEST(ZemAppConfigFile, MissingMembersKeepTheirDefaultsAndBrokenTextIsNone) {
    const auto config = ZemAppConfig::FromJson(R"({"gameID":12,"developmentHost":"dev.zem.example.com"})");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->gameID, 12);
    EXPECT_EQ(config->developmentHost, "dev.zem.example.com");
    EXPECT_EQ(config->serviceScheme, "https");
    EXPECT_FALSE(config->debug);
    // Unparsable text gives an empty optional and not a default configuration, so a caller can
    // tell a broken file from a sparse one.
    EXPECT_FALSE(ZemAppConfig::FromJson("{gameID: 12"));
    EXPECT_FALSE(ZemAppConfig::FromJson(""));
}

TEST(ZemAppConfigFile, AMissingFileGivesTheDefaultsAndAnError) {
    testsupport::TempFolder assets("zemapp-assets");
    host::HostOptions options = quietOptions();
    // The assets root is pointed at a temporary folder with no configuration in it, which makes
    // the lookup fail.
    options.assetsRoot = assets.path();
    host::headless::HeadlessHost headless(options);
    const ZemAppConfig config = ZemAppConfig::Load(headless.host());
    EXPECT_TRUE(config.developmentHost.empty());
    EXPECT_TRUE(headless.host().log().contains("Companion configuration not found"));
}

TEST(ZemAppToken, TheEnvironmentWinsOverTheConfigFolderFile) {
    testsupport::TempFolder config("zemapp-config");
    // An ofstream does not create missing folders, so this one must exist before the token file is
    // opened.
    std::filesystem::create_directories(config.path() / "fraction-shake");
    // The temporary stream closes at the end of the statement, so the token is on disk before the
    // first AppToken() call.
    std::ofstream(config.path() / "fraction-shake" / "app-token") << "0123456789abcdef0123456789abcdef01234567\n";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);

    ::unsetenv(ZemAppConfig::kTokenVariable);
    // With the variable unset the file answers, and its trailing newline is stripped.
    EXPECT_EQ(ZemAppConfig::AppToken(), "0123456789abcdef0123456789abcdef01234567");
    ::setenv(ZemAppConfig::kTokenVariable, "  fedcba9876543210fedcba9876543210fedcba98 ", 1);
    // The file still holds the other token here, so this proves precedence; the spaces around the
    // variable's value are trimmed too.
    EXPECT_EQ(ZemAppConfig::AppToken(), "fedcba9876543210fedcba9876543210fedcba98");

    ::unsetenv(ZemAppConfig::kTokenVariable);
    std::filesystem::remove(config.path() / "fraction-shake" / "app-token");
    // With both sources gone the result is an empty string, which callers have to treat as no
    // token.
    EXPECT_EQ(ZemAppConfig::AppToken(), "");
}

TEST(ZemAppToken, ShapeIsFortyLowercaseHexDigits) {
    EXPECT_TRUE(ZemAppConfig::LooksLikeAppToken("e8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e2"));
    // The refusals each break one rule: the same digits in upper case, 39 digits in place of 40, a
    // g outside the hex range, and no text.
    EXPECT_FALSE(ZemAppConfig::LooksLikeAppToken("E8F1A9B27D05C3E6F4B8A2D91C7E05F3B6A4D8E2"));
    EXPECT_FALSE(ZemAppConfig::LooksLikeAppToken("e8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e"));
    EXPECT_FALSE(ZemAppConfig::LooksLikeAppToken("g8f1a9b27d05c3e6f4b8a2d91c7e05f3b6a4d8e2"));
    EXPECT_FALSE(ZemAppConfig::LooksLikeAppToken(""));
}

}  // namespace
