/*
 * Checks that key and value settings reach a JSON file and come back from it, including when that
 * file is damaged, oversized or cannot be opened. A restart is played by building a second
 * Settings on the same folder, so whatever it returns must have come from disk. storedObject reads
 * the file independently of Settings, which separates what was written from what is held in
 * memory. Tests that expect a complaint pass a Log to Files and search its messages.
 */
#include "host/Settings.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/Files.hpp"
#include "host/Log.hpp"
#include "support/TempFolder.hpp"
#include "support/UnopenableFile.hpp"

namespace {

namespace fs = std::filesystem;
using host::Files;
using host::Settings;
using namespace std::string_literals;

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::is_directory(folder_)); }

    // The stored file as JSON, to see what a restart would find.
    boost::json::object storedObject(const std::string& fileName = "settings.json") const {
        // A missing file gives an empty object, but malformed JSON makes parse throw, which fails
        // the calling test.
        const auto text = Files::readFile(folder_ / fileName);
        if (!text) return {};
        const auto value = boost::json::parse(*text);
        return value.is_object() ? value.as_object() : boost::json::object{};
    }

    testsupport::TempFolder temp_{"fs-settings"};
    fs::path folder_ = temp_.path();
};

TEST_F(SettingsTest, AValueSurvivesARestart) {
    {
        // The braces end both objects before the next pair is built, so nothing can carry over in
        // memory.
        Files files(folder_);
        Settings settings(files);
        settings.setString("playerName", "Ana");
        settings.setString("token", "abc");
        settings.setString("token", "def");
    }
    Files files(folder_);
    Settings restarted(files);
    EXPECT_EQ(restarted.getString("playerName"), "Ana");
    EXPECT_EQ(restarted.getString("token"), "def");
    EXPECT_TRUE(restarted.hasKey("token"));
    EXPECT_FALSE(restarted.hasKey("missing"));
    EXPECT_EQ(restarted.getString("missing"), "");
    EXPECT_EQ(restarted.getString("missing", "fallback"), "fallback");
    EXPECT_EQ(storedObject(), (boost::json::object{{"playerName", "Ana"}, {"token", "def"}}));
}

TEST_F(SettingsTest, AwkwardKeysAndValuesRoundTrip) {
    // Values must return byte for byte, even where JSON has trouble: "caf\xC3" ends in half a
    // UTF-8 character. The s suffix on the "nul" value keeps the bytes after \0, where a plain
    // literal would be cut to "before".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"quote\"d", "say \"hi\""}, {"back\\slash", "C:\\path\\"},
        {"ñandú 🍓", "日本語 — ü"},  {"multi\nline", "one\r\ntwo\tthree"},
        {"control", "\x01\x1f"},    {"nul", "before\0after"s},
        {"cut utf-8", "caf\xC3"},   {"", "empty key"},
        {"empty value", ""},
    };
    {
        Files files(folder_);
        Settings settings(files);
        for (const auto& [key, value] : cases) settings.setString(key, value);
    }
    Files files(folder_);
    Settings restarted(files);
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(testing::PrintToString(key));
        EXPECT_TRUE(restarted.hasKey(key));
        // The fallback tells a stored empty value from a lost one: "empty value" must give "" and
        // not "fallback".
        EXPECT_EQ(restarted.getString(key, "fallback"), value);
    }
}

TEST_F(SettingsTest, DeletingKeysIsPersisted) {
    Files files(folder_);
    {
        Settings settings(files, "prefs.json");
        settings.setString("a", "1");
        settings.setString("b", "2");
        settings.deleteKey("a");
        // Deleting an unknown key must do no harm to the others; "b" is still expected after the
        // restart.
        settings.deleteKey("never set");
        EXPECT_FALSE(settings.hasKey("a"));
    }
    {
        Settings restarted(files, "prefs.json");
        EXPECT_FALSE(restarted.hasKey("a"));
        EXPECT_EQ(restarted.getString("b"), "2");
        restarted.deleteAll();
        EXPECT_FALSE(restarted.hasKey("b"));
    }
    EXPECT_TRUE(storedObject("prefs.json").empty());
    // With a file name of its own, Settings must not create the default file on the side.
    EXPECT_FALSE(fs::exists(folder_ / "settings.json"));
}

TEST_F(SettingsTest, AnUnreadableFileIsSetAsideWholeAndTheSettingsStartEmpty) {
    // Only the first and last of these are broken as JSON text apart from the empty one. The array
    // and the bare string parse well but are not objects, so they are set aside too.
    for (const std::string& stored :
         {"{\"token\": \"abc\""s, "[\"token\", \"abc\"]"s, "\"token\""s, ""s, "\xFF\xFE\0garbage"s}) {
        SCOPED_TRACE(testing::PrintToString(stored));
        host::Log log;
        Files files(folder_, &log);
        ASSERT_TRUE(files.writeText("settings.json", stored));
        Settings settings(files);
        EXPECT_FALSE(settings.hasKey("token"));
        // The name of the set-aside file is not fixed here: whatever else lies in the folder
        // counts as the copy.
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename() != "settings.json") aside.push_back(entry.path());
        if (stored.empty()) {
            EXPECT_TRUE(aside.empty()) << "an empty file holds nothing to keep";
        } else {
            ASSERT_EQ(aside.size(), 1u);
            // Compared whole, including the bytes after the NUL in the last case.
            EXPECT_EQ(Files::readFile(aside[0]), stored);
            EXPECT_TRUE(log.contains("settings.json could not be read"));
        }

        settings.setString("fresh", "value");
        EXPECT_EQ(storedObject(), (boost::json::object{{"fresh", "value"}}));
        EXPECT_EQ(Settings(files).getString("fresh"), "value");
        // The rounds share one folder. A copy left behind would make the next round count two
        // files and fail.
        for (const auto& path : aside) fs::remove(path);
        files.remove("settings.json");
    }
}

TEST_F(SettingsTest, AFileFarPastTheSizeCapGivesEmptySettingsAndIsReplacedOnTheNextChange) {
    Files files(folder_);
    ASSERT_TRUE(files.writeText("settings.json", "{\"token\": \"abc\"}"));
    fs::resize_file(folder_ / "settings.json", 50'000'000);  // sparse, past the valid JSON
    Settings settings(files);
    EXPECT_FALSE(settings.hasKey("token"));
    settings.setString("fresh", "value");
    EXPECT_EQ(storedObject(), (boost::json::object{{"fresh", "value"}}));
}

TEST_F(SettingsTest, WritesThatFailAreReportedAndAFileThatCannotBeOpenedIsKept) {
    host::Log log;
    Files files(folder_, &log);
    fs::create_directory(folder_ / "prefs.json");  // no file can replace a folder
    // A temporary is enough, since setString tries to write at once and the failure is logged
    // during the call.
    Settings(files, "prefs.json").setString("a", "1");
    EXPECT_TRUE(log.contains("Could not write prefs.json"));

    ASSERT_TRUE(files.writeText("settings.json", R"({"language":"Tzeltal"})"));
    {
        // The file cannot be opened while this object lives. After the block it can be read again,
        // which the last check of the test depends on.
        const testsupport::UnopenableFile locked(folder_ / "settings.json");
        Settings settings(files);
        EXPECT_FALSE(settings.hasKey("language"));
        settings.setString("language", "English");
        EXPECT_EQ(settings.getString("language"), "English") << "the game goes on with the value in memory";
    }
    EXPECT_TRUE(log.contains("settings.json cannot be opened"));
    EXPECT_TRUE(log.contains("Could not write settings.json: the file there cannot be opened"));
    // The change to "English" lived only in memory, so a new Settings finds the old value: a file
    // that could not be read must not be overwritten.
    EXPECT_EQ(Settings(files).getString("language"), "Tzeltal");
}

TEST_F(SettingsTest, EntriesThatAreNotStringsAreLeftOut) {
    Files files(folder_);
    // Unsuitable entries are dropped one by one; they do not condemn the whole file, so "name"
    // survives.
    ASSERT_TRUE(files.writeText("settings.json", R"({"level": 3, "name": "Ana", "nested": {"a": "b"}})"));
    Settings settings(files);
    EXPECT_FALSE(settings.hasKey("level"));
    EXPECT_FALSE(settings.hasKey("nested"));
    EXPECT_EQ(settings.getString("name"), "Ana");
}

}  // namespace
