/*
 * Checks how the logged-in user's record passes from one game to the next through the bridge: as
 * one logged-user.json in a shared folder, or, when the host's platform is Android, as text held
 * by a Java plugin. A test starts a headless host, writes with SetLoggedUserInfo and reads back
 * with GetLoggedUserInfo, then looks at the file, the fake plugin or the host's log. The shared
 * folder, the current AndroidJava and the rename hook are static state that outlives a single
 * test, so the fixture resets them after each one. A host is running whenever a test reads or
 * writes the record.
 */
#include "companion/managers/ZemAppPluginBridge.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "companion/managers/FakeAndroidJava.hpp"
#include "companion/managers/ZemApp.hpp"
#include "companion/support/CompanionState.hpp"
#include "companion/utils/OrvexSerialization.hpp"
#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/Platform.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"

namespace {

using Orvex::Framework::Managers::AndroidJava;
using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemAppPluginBridge;
using Orvex::Framework::Utils::OrvexSerialization;
namespace fs = std::filesystem;

// Age and date are fixed, so two calls with the same arguments give the same text and tests can
// compare whole strings. Leave the password empty where the text is expected to come back
// unchanged, because a non-empty one is removed on the way.
std::string loggedUserText(const std::string& id, const std::string& name, const std::string& password = "") {
    ZemApp::PlayerData player(id, name);
    player.password = password;
    player.edad = "9";
    return OrvexSerialization::ToJson(ZemApp::LoggedUserData(player, "2024-05-01 10:20:30"));
}

// Reads in binary so the bytes are compared as they lie on disk. A file that can't be opened gives
// an empty string, the same as an empty file.
std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed before the next statement reads it.
// It doesn't create the parent folder; the caller has to do that first.
void writeWhole(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct BridgeTest : testsupport::CompanionTest {
    testsupport::TempFolder temp{"bridge"};
    // Members are initialised in order of declaration, so this must stay after temp and before
    // file. Only the path is built here: tests that write through the bridge leave creating the
    // folder to it.
    fs::path shared = temp.path() / "shared";
    fs::path file = shared / "logged-user.json";

    void SetUp() override { ZemAppPluginBridge::SetSharedFolder(shared); }
    // Runs after the test body has ended, when its games are already destroyed. The hook is
    // cleared because it may hold references to locals of that body.
    void TearDown() override {
        ZemAppPluginBridge::SetSharedFolder(std::nullopt);
        AndroidJava::SetCurrent(nullptr);
        host::Files::beforeRenameForTests = nullptr;
    }

    // One of the maker's games: a host with a data folder of its own.
    std::unique_ptr<host::headless::HeadlessHost> startGame(const std::string& name) {
        // The folder is made before the host that is given it. The caller owns the returned host
        // and ends the game by letting it go.
        fs::create_directories(temp.path() / name);
        return std::make_unique<host::headless::HeadlessHost>(
            host::HostOptions{.dataFolder = temp.path() / name, .echoLog = false});
    }
};

TEST_F(BridgeTest, AUserLoggedInInOneGameIsOfferedInTheNext) {
    const std::string text = loggedUserText("42", "Ana");
    {
        // This scope destroys the first host before the second one starts, so what the second
        // reads must have outlived the first.
        auto first = startGame("fraction-shake");
        EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");
        ZemAppPluginBridge::SetLoggedUserInfo(text);
    }
    auto second = startGame("word-garden");
    const std::string offered = ZemAppPluginBridge::GetLoggedUserInfo();
    EXPECT_EQ(offered, text);  // passed through unchanged
    const auto record = OrvexSerialization::FromJson<ZemApp::LoggedUserData>(offered);
    ASSERT_TRUE(record && record->playerData);
    EXPECT_EQ(record->playerData->id, "42");
    EXPECT_EQ(record->playerData->username, "Ana");
    EXPECT_EQ(record->date_lastLogin, "2024-05-01 10:20:30");
    // Nothing of it went to either game's own data folder.
    EXPECT_FALSE(fs::exists(temp.path() / "fraction-shake" / "logged-user.json"));

    // The next login replaces it for every game.
    ZemAppPluginBridge::SetLoggedUserInfo(loggedUserText("7", "Luis"));
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), loggedUserText("7", "Luis"));
}

TEST_F(BridgeTest, TheSharedFolderComesFromTheEnvironmentWhenNotSet) {
    // Undoes the folder given in SetUp, so that the environment decides.
    ZemAppPluginBridge::SetSharedFolder(std::nullopt);
    // A null pointer means the variable is unset, while "" means it is set but empty. Both have to
    // count as absent.
    struct Case {
        const char* own;
        const char* dataHome;
        const char* home;
        fs::path expected;
    };
    // The order is the bridge's own variable, then the data home, then the home folder. A relative
    // data home is skipped: "relative/data" with home "/x/home" gives
    // /x/home/.local/share/orvex/zemapp, the same as with no data home at all.
    const Case cases[] = {
        {"/x/own", "/x/data", "/x/home", "/x/own"},
        {nullptr, "/x/data", "/x/home", "/x/data/orvex/zemapp"},
        {nullptr, "relative/data", "/x/home", "/x/home/.local/share/orvex/zemapp"},
        {nullptr, nullptr, "/x/home", "/x/home/.local/share/orvex/zemapp"},
        {"", "", "/x/home", "/x/home/.local/share/orvex/zemapp"},
    };
    const auto set = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const auto& c : cases) {
        set("ORVEX_ZEMAPP_DIR", c.own);
        set("XDG_DATA_HOME", c.dataHome);
        set("HOME", c.home);
        EXPECT_EQ(ZemAppPluginBridge::SharedFolder(), c.expected)
            << (c.own ? c.own : "-") << " " << (c.dataHome ? c.dataHome : "-");
    }

    // And the bridge really uses it.
    set("ORVEX_ZEMAPP_DIR", shared.c_str());
    auto game = startGame("game");
    ZemAppPluginBridge::SetLoggedUserInfo(loggedUserText("5", "Eva"));
    EXPECT_EQ(readWhole(file), loggedUserText("5", "Eva"));
}

TEST_F(BridgeTest, AWriteNeverLeavesATornFileForAnotherGameToRead) {
    auto game = startGame("game");
    const std::string before = loggedUserText("1", "Before");
    const std::string after = loggedUserText("2", "After");
    ZemAppPluginBridge::SetLoggedUserInfo(before);

    // Stays empty if the hook never runs, which is different from a read that returned "".
    std::optional<std::string> seenMidWrite;
    // Runs inside the second write, before the new file takes over the name, and reads through the
    // bridge as another game would at that moment. It must find the complete old record.
    host::Files::beforeRenameForTests = [&] { seenMidWrite = ZemAppPluginBridge::GetLoggedUserInfo(); };
    ZemAppPluginBridge::SetLoggedUserInfo(after);
    host::Files::beforeRenameForTests = nullptr;

    ASSERT_TRUE(seenMidWrite);
    EXPECT_EQ(*seenMidWrite, before);
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), after);
    // Only the file itself is left in the shared folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(shared)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"logged-user.json"});
}

TEST_F(BridgeTest, APasswordIsNeverStored) {
    auto game = startGame("game");
    ZemAppPluginBridge::SetLoggedUserInfo(loggedUserText("42", "Ana", "hunter2"));

    // Looks at the raw file, since a password removed only while reading would not show through
    // the bridge.
    const std::string stored = readWhole(file);
    EXPECT_EQ(stored.find("hunter2"), std::string::npos) << stored;
    const auto record = OrvexSerialization::FromJson<ZemApp::LoggedUserData>(ZemAppPluginBridge::GetLoggedUserInfo());
    ASSERT_TRUE(record && record->playerData);
    EXPECT_EQ(record->playerData->password, "");
    EXPECT_EQ(record->playerData->username, "Ana");
    EXPECT_EQ(record->playerData->edad, "9");
    EXPECT_EQ(record->date_lastLogin, "2024-05-01 10:20:30");
}

TEST_F(BridgeTest, AMissingOrUnreadableFileMeansNoUser) {
    auto game = startGame("game");
    // The length is given because the first byte is zero; without it the string would end there
    // and only repeat the empty case.
    const std::string garbage("\x00\xff\xfe{", 4);
    // Covers text that isn't JSON as well as valid JSON of the wrong shape: an array or a bare
    // string is no user either.
    const std::string cases[] = {
        "",
        "   \n",
        R"({"playerData":{"id":"42","username":"Ana")",  // cut off half-way
        R"(["not","a","record"])",
        "\"text\"",
        garbage,
    };
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");  // no file yet
    for (const auto& text : cases) {
        fs::create_directories(shared);
        writeWhole(file, text);
        EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "") << text;
    }
    // The file has to go first, because a folder can't be created where a file of the same name
    // exists.
    fs::remove(file);
    fs::create_directories(file);  // a folder where the file should be
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");
}

TEST_F(BridgeTest, AnEmptyTextForgetsTheUserAndANonRecordIsRefused) {
    auto game = startGame("game");
    const std::string text = loggedUserText("42", "Ana");
    ZemAppPluginBridge::SetLoggedUserInfo(text);

    ZemAppPluginBridge::SetLoggedUserInfo("not json at all");
    // Refused text leaves the earlier record in place instead of clearing it.
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), text);
    EXPECT_TRUE(game->host().log().contains("not stored"));
    // Without its password it would be written with a number JSON has not: no record either.
    ZemAppPluginBridge::SetLoggedUserInfo(R"({"playerData":{"id":"5","password":"secret"},"seen":1e400})");
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), text);

    ZemAppPluginBridge::SetLoggedUserInfo("");
    // Forgetting removes the file itself; it doesn't leave an empty one behind.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");
}

TEST_F(BridgeTest, OnAndroidTheCompanionPluginKeepsTheText) {
    auto game = startGame("game");
    // The kind is changed after the host has started, so the bridge has to look at it when it is
    // called.
    game->host().platform().setKind(host::PlatformKind::Android);
    auto java = std::make_shared<testsupport::FakeAndroidJava>();
    AndroidJava::SetCurrent(java);

    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");
    const std::string text = loggedUserText("42", "Ana");
    ZemAppPluginBridge::SetLoggedUserInfo(text);
    EXPECT_EQ(java->sessionInfo, text);
    java->sessionInfo = "{\"as\":\"the plugin keeps it\"}";
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), java->sessionInfo);

    // A new plugin object for every operation, made without arguments.
    const std::vector<std::string> expected = {
        "construct orvex.com.zemapp.ZemApp/0", "call plugin.getActiveSessionInfo",
        "construct orvex.com.zemapp.ZemApp/0", "call plugin.setActiveSessionInfo",
        "construct orvex.com.zemapp.ZemApp/0", "call plugin.getActiveSessionInfo",
    };
    // Get, set and get so far make three pairs of calls. Compare before the next write, which
    // would add to the list.
    EXPECT_EQ(java->calls, expected);
    EXPECT_FALSE(fs::exists(file));

    // The password rule holds on the device too.
    ZemAppPluginBridge::SetLoggedUserInfo(loggedUserText("42", "Ana", "hunter2"));
    EXPECT_EQ(java->sessionInfo.find("hunter2"), std::string::npos);
}

TEST_F(BridgeTest, OnAndroidAFailingOrMissingPluginMeansNoUser) {
    auto game = startGame("game");
    game->host().platform().setKind(host::PlatformKind::Android);
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");  // no Java runtime at all
    // Without a runtime this write has nowhere to go and must simply return. The check at the end
    // shows that it didn't fall back to the shared file.
    ZemAppPluginBridge::SetLoggedUserInfo(loggedUserText("42", "Ana"));

    auto java = std::make_shared<testsupport::FakeAndroidJava>();
    java->pluginFails = true;
    // The plugin does hold a user here, so the empty answer below comes from the failure and not
    // from an empty plugin.
    java->sessionInfo = loggedUserText("42", "Ana");
    AndroidJava::SetCurrent(java);
    EXPECT_EQ(ZemAppPluginBridge::GetLoggedUserInfo(), "");
    ZemAppPluginBridge::SetLoggedUserInfo(loggedUserText("7", "Luis"));
    EXPECT_EQ(java->sessionInfo, loggedUserText("42", "Ana"));
    EXPECT_TRUE(game->host().log().contains("ClassNotFoundException"));
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
