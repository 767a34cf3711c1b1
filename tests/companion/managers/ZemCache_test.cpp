/*
 * Exercises a string cache that lives in class-wide memory and is carried between runs in
 * cache.txt, using one temporary folder and a succession of headless hosts. The static get and set
 * calls share one map, whether or not a component exists; the file is read when the map is first
 * needed and written when the component is destroyed with its host. Cases therefore place a file,
 * restart, add the component, use the cache, end the run and then look at the disk.
 */
#include "companion/managers/ZemCache.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "companion/managers/ZemApp.hpp"
#include "companion/support/CompanionState.hpp"
#include "host/Files.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"
#include "support/UnopenableFile.hpp"

namespace {

using Orvex::Framework::Managers::ZemApp;
using Orvex::Framework::Managers::ZemCache;

// One run of the application on a data folder that outlives it, so a second run finds what the
// first one left.
class ZemCacheTest : public testsupport::CompanionTest {
protected:
    // Declared before the host so that it is destroyed after it: the data folder must still exist
    // while components save.
    testsupport::TempFolder folder{"zemcache"};
    std::unique_ptr<host::headless::HeadlessHost> run;

    void SetUp() override { startRun(); }
    void TearDown() override { endRun(); }

    // A fresh process: class-wide state starts empty.
    void startRun() {
        // Dropping the map marks it as not loaded, so the next use goes back to the file and not
        // to the previous run's entries.
        ZemCache::_cacheDiactionary.reset();
        run = std::make_unique<host::headless::HeadlessHost>(
            host::HostOptions{.dataFolder = folder.path(), .echoLog = false});
    }
    // Destroying the host destroys its components, which is the moment the cache is saved. A
    // second call finds a null pointer and does nothing, so a case may end its run before
    // TearDown.
    void endRun() { run.reset(); }
    void restart() {
        // The old run must end first. startRun() drops the map before it replaces the host, so a
        // component still alive at that point would save after its entries were gone.
        endRun();
        startRun();
    }

    host::Host& h() { return run->host(); }
    void addManager(bool debug) { h().createElement("ZemApp").add<ZemApp>().debug = debug; }
    ZemCache& addCache() { return h().createElement("ZemCache").add<ZemCache>(); }

    // An absent file gives an empty optional, which the cases tell apart from a file with no text.
    std::optional<std::string> fileText() const { return host::Files::readFile(folder.path() / "cache.txt"); }
    void writeFile(const std::string& text) const {
        std::ofstream(folder.path() / "cache.txt", std::ios::binary) << text;
    }
};

TEST_F(ZemCacheTest, AFirstStartWithoutTheFileIsEmpty) {
    addManager(true);
    for (const char* key : {"SecurityQuestion", "Terms", "PrivacyPolicy"})
        EXPECT_EQ(ZemCache::GetString(key, "fallback"), "fallback") << key;
    // Three lookups of missing keys have just returned the fallback, and none of them may leave an
    // entry behind.
    EXPECT_TRUE(ZemCache::cacheDiactionary().empty());
    EXPECT_TRUE(h().log().contains("No cache found, creating a new one."));
    EXPECT_FALSE(fileText());
}

TEST_F(ZemCacheTest, EntriesReachTheFileWhenTheComponentIsDestroyedAndComeBackNextRun) {
    addCache();
    ZemCache::SetString("Terms", R"({"s":400,"terms":"old"})");
    ZemCache::SetString("PrivacyPolicy", "privacy \"quoted\" ñ");
    // Setting a key again replaces its value but keeps its place, so Terms still comes before
    // PrivacyPolicy in the saved text.
    ZemCache::SetString("Terms", R"({"s":400,"terms":"new"})");
    EXPECT_FALSE(fileText()) << "nothing is written before the component goes";

    restart();
    // Values are stored as JSON strings, so a value that is itself JSON gets its quotes escaped,
    // while ñ is written as it is. The new run has no component yet, so this is what the first run
    // left.
    EXPECT_EQ(fileText(), R"({"Terms":"{\"s\":400,\"terms\":\"new\"}","PrivacyPolicy":"privacy \"quoted\" ñ"})");
    // The manager is added before the cache so that debug is already set when the file is loaded
    // and the message is logged.
    addManager(true);
    addCache();
    EXPECT_TRUE(h().log().contains("Cache found!"));
    EXPECT_EQ(ZemCache::GetString("Terms", ""), R"({"s":400,"terms":"new"})");
    EXPECT_EQ(ZemCache::GetString("PrivacyPolicy", ""), "privacy \"quoted\" ñ");
    EXPECT_EQ(ZemCache::cacheDiactionary().size(), 2u);
}

TEST_F(ZemCacheTest, AnUnreadableFileIsSetAsideWholeAndTheCacheStartsEmpty) {
    struct Case {
        const char* text;
        const char* why;  // empty: nothing to keep
    };
    // A cut-off object, plain text, valid JSON of the wrong kind and an empty file: the first
    // three must be preserved, the last has nothing to preserve.
    for (const Case& c : {Case{"{\"Terms\":", "JSON parse error"}, Case{"not json at all", "JSON parse error"},
                          Case{"[\"Terms\",\"t\"]", "not a JSON object"}, Case{"", ""}}) {
        SCOPED_TRACE(c.text);
        // Copies set aside in an earlier round are removed too, otherwise the count of exactly one
        // below would fail.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) std::filesystem::remove(entry);
        writeFile(c.text);
        // The run being ended has no cache component, so it does not save over the text just
        // placed.
        restart();
        addManager(false);  // said whether or not debug is set
        addCache();
        EXPECT_EQ(ZemCache::GetString("Terms", "none"), "none");
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().filename() != "cache.txt") aside.push_back(entry.path());
        if (*c.why) {
            ASSERT_EQ(aside.size(), 1u);
            // The copy must match the original text exactly, so nothing a user had is lost.
            EXPECT_EQ(host::Files::readFile(aside[0]), c.text);
            EXPECT_TRUE(h().log().contains(std::string("/cache.txt could not be read (") + c.why));
        } else {
            EXPECT_TRUE(aside.empty());
        }
        // The cache stays usable after the bad file is moved, and the next save writes a new
        // cache.txt holding just this entry.
        ZemCache::SetString("SecurityQuestion", "q");
        restart();
        EXPECT_EQ(fileText(), R"({"SecurityQuestion":"q"})");
    }
}

TEST_F(ZemCacheTest, AFileThatCannotBeOpenedIsNeverWrittenOver) {
    writeFile(R"({"Terms":"kept"})");
    {
        // Scoped to the inner block so that the file can be opened again for the checks that
        // follow.
        const testsupport::UnopenableFile locked(folder.path() / "cache.txt");
        restart();
        addCache();
        EXPECT_EQ(ZemCache::GetString("Terms", "none"), "none");
        ZemCache::SetString("Terms", "new");
        // The component is destroyed while the file still cannot be opened. A rename does not need
        // to open the file it replaces, so the failed load itself has to prevent the save;
        // otherwise "new" would take the place of "kept".
        endRun();
    }
    EXPECT_EQ(fileText(), R"({"Terms":"kept"})");
    startRun();
    addCache();
    EXPECT_EQ(ZemCache::GetString("Terms", ""), "kept");
}

TEST_F(ZemCacheTest, TheFileIsReplacedWholeNeverWrittenInPlace) {
    writeFile(R"({"Terms":"old"})");
    restart();
    addCache();
    ZemCache::SetString("Terms", "new");
    // Stays empty unless the hook runs, so the comparison below also proves that the save went
    // through the rename.
    std::optional<std::string> seenBeforeRename;
    host::Files::beforeRenameForTests = [&] { seenBeforeRename = fileText(); };
    endRun();
    // The hook captures a local by reference and must be cleared before this case returns, or a
    // later save would call into a dead frame.
    host::Files::beforeRenameForTests = nullptr;
    // At the moment of the swap the old cache was still whole on disk.
    EXPECT_EQ(seenBeforeRename, R"({"Terms":"old"})");
    EXPECT_EQ(fileText(), R"({"Terms":"new"})");
}

TEST_F(ZemCacheTest, WithoutAComponentTheCacheLivesInMemoryOnly) {
    ZemCache::SetString("Terms", "t");
    EXPECT_EQ(ZemCache::GetString("Terms", ""), "t");
    EXPECT_EQ(ZemCache::instance, nullptr) << "the class-wide operations make no instance";
    EXPECT_EQ(h().findByName("Instance of Orvex::Framework::Managers::ZemCache"), nullptr);
    // Ending the run saves nothing here, because saving belongs to the component's destruction and
    // there was none.
    endRun();
    EXPECT_FALSE(fileText());
}

TEST_F(ZemCacheTest, EntriesSetBeforeTheComponentExistsAreKept) {
    writeFile(R"({"Terms":"from the file","PrivacyPolicy":"p"})");
    restart();
    ZemCache::SetString("Terms", "fresh answer");
    addCache();  // its Init must not reload the older file over the fresh answer
    EXPECT_EQ(ZemCache::GetString("Terms", ""), "fresh answer");
    endRun();
    // PrivacyPolicy was not set in this run, so it can come only from the file: the fresh value
    // overrides one entry and the rest are merged in.
    EXPECT_EQ(fileText(), R"({"Terms":"fresh answer","PrivacyPolicy":"p"})");
}

}  // namespace
