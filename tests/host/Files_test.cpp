#include "host/Files.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using host::Files;
using namespace std::string_literals;

class FilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::is_directory(root_)); }
    void TearDown() override { Files::beforeRenameForTests = nullptr; }

    static void writeRaw(const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }

    testsupport::TempFolder temp_{"fs-files"};
    fs::path root_ = temp_.path();
    fs::path folder_ = root_ / "data";
};

TEST_F(FilesTest, CreatesItsFolderAndNamesItWithoutATrailingSlash) {
    const auto nested = folder_ / "deeper";
    Files files(nested.string() + "/");
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(files.dataPath(), nested.string());
    EXPECT_EQ(files.pathOf("/cache.txt"), nested / "cache.txt");
    EXPECT_EQ(files.pathOf("cache.txt"), nested / "cache.txt");
}

TEST_F(FilesTest, WritesReadsAndOverwritesWholeTextLeavingNoTemporaries) {
    Files files(folder_);
    const std::string text = "ñandú 🍓\r\nline two\0after nul"s;
    ASSERT_TRUE(files.writeText("/sessionsCache_0.db", text));
    EXPECT_TRUE(files.exists("sessionsCache_0.db"));
    EXPECT_EQ(files.readText("sessionsCache_0.db"), text);

    ASSERT_TRUE(files.writeText("sessionsCache_0.db", "x"));
    EXPECT_EQ(files.readText("/sessionsCache_0.db"), "x");
    ASSERT_TRUE(files.writeText("sessionsCache_0.db", ""));
    EXPECT_EQ(files.readText("sessionsCache_0.db"), "");

    EXPECT_EQ(entries(), std::set<std::string>{"sessionsCache_0.db"});
    EXPECT_EQ(Files(folder_).readText("sessionsCache_0.db"), "");
}

TEST_F(FilesTest, DropsOnlyALeadingByteOrderMark) {
    Files files(folder_);
    writeRaw(folder_ / "marked.json", "\xEF\xBB\xBF{\"a\":1}");
    writeRaw(folder_ / "inside.txt", "a\xEF\xBB\xBF");
    EXPECT_EQ(files.readText("marked.json"), "{\"a\":1}");
    EXPECT_EQ(files.readText("inside.txt"), "a\xEF\xBB\xBF");
}

TEST_F(FilesTest, MissingFilesAndFoldersReadAsNothing) {
    Files files(folder_);
    fs::create_directory(folder_ / "folder");
    for (const char* name : {"missing.txt", "folder", "/folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.exists(name));
        EXPECT_EQ(files.readText(name), std::nullopt);
    }
    EXPECT_TRUE(files.remove("missing.txt"));
}

TEST_F(FilesTest, FilesPastTheSizeCapReadAsNothing) {
    Files files(folder_);
    // Sparse: the size is there without the disk space.
    const struct {
        const char* name;
        std::uintmax_t size;
        bool readable;
    } cases[] = {
        {"at-cap.db", Files::kMaxFileBytes, true},
        {"past-cap.db", Files::kMaxFileBytes + 1, false},
        {"settings.json", 50'000'000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(folder_ / c.name, "");
        fs::resize_file(folder_ / c.name, c.size);
        const auto text = files.readText(c.name);
        EXPECT_EQ(text.has_value(), c.readable);
        if (text) {
            EXPECT_EQ(text->size(), c.size);
        }
        fs::remove(folder_ / c.name);
    }

    writeRaw(folder_ / "ten.txt", "0123456789");
    EXPECT_EQ(Files::readFile(folder_ / "ten.txt", 10), "0123456789");
    EXPECT_EQ(Files::readFile(folder_ / "ten.txt", 9), std::nullopt);
    // A file whose size says 0 is still counted as it is read.
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0U);
    EXPECT_GT(Files::readFile("/proc/self/status").value_or("").size(), 100U);
    EXPECT_EQ(Files::readFile("/proc/self/status", 100), std::nullopt);
}

TEST_F(FilesTest, RemoveReportsWhetherTheNameIsGone) {
    Files files(folder_);
    ASSERT_TRUE(files.writeText("cache.txt", "data"));
    EXPECT_TRUE(files.remove("/cache.txt"));
    EXPECT_FALSE(files.exists("cache.txt"));

    fs::create_directories(folder_ / "full" / "inner");
    EXPECT_FALSE(files.remove("full"));
    EXPECT_TRUE(fs::exists(folder_ / "full" / "inner"));
}

TEST_F(FilesTest, RefusesNamesThatCouldLeaveTheFolder) {
    Files files(folder_);
    writeRaw(root_ / "outside.txt", "secret");
    const std::string refused[] = {"",
                                   "/",
                                   "..",
                                   "../outside.txt",
                                   "/../outside.txt",
                                   "a/../../outside.txt",
                                   "a/..",
                                   "//outside.txt",
                                   (root_ / "outside.txt").string().insert(0, "/"),
                                   "..\\outside.txt",
                                   "a\\b.txt",
                                   "cache.txt\0../outside.txt"s};
    for (const auto& name : refused) {
        SCOPED_TRACE(testing::PrintToString(name));
        EXPECT_TRUE(files.pathOf(name).empty());
        EXPECT_FALSE(files.exists(name));
        EXPECT_EQ(files.readText(name), std::nullopt);
        EXPECT_FALSE(files.writeText(name, "overwritten"));
        EXPECT_FALSE(files.remove(name));
    }
    // One leading slash only says "in the folder", even before a path that exists outside it.
    const auto outsideAbsolute = (root_ / "outside.txt").string();
    EXPECT_EQ(files.pathOf(outsideAbsolute), folder_ / outsideAbsolute.substr(1));
    EXPECT_FALSE(files.writeText(outsideAbsolute, "overwritten"));

    EXPECT_EQ(Files::readFile(root_ / "outside.txt"), "secret");
    EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, AFailedWriteLeavesNoTemporaryBehind) {
    Files files(folder_);
    fs::create_directory(folder_ / "taken");
    EXPECT_FALSE(files.writeText("taken", "cannot replace a folder"));
    EXPECT_FALSE(files.writeText("no-such-folder/file.txt", "no folder to write in"));
    EXPECT_EQ(entries(), std::set<std::string>{"taken"});
}

// The process dies between writing the new content and renaming it over the old one.
TEST_F(FilesTest, ACrashBeforeTheRenameLeavesTheOldContentWhole) {
    Files files(folder_);
    const std::string old = "{\"sessions\":[1,2,3]}";
    ASSERT_TRUE(files.writeText("cache.txt", old));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Files::beforeRenameForTests = [] { ::_exit(1); };
        files.writeText("cache.txt", "{\"sessions\":[1,2,3,4,5,6]}");
        ::_exit(0);  // the seam never ran
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 1) << "the write finished without reaching the rename";

    EXPECT_EQ(files.readText("cache.txt"), old);
    // The new content had been written out whole beside the old file.
    std::set<std::string> leftovers = entries();
    leftovers.erase("cache.txt");
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(Files::readFile(folder_ / *leftovers.begin()), "{\"sessions\":[1,2,3,4,5,6]}");

    ASSERT_TRUE(files.writeText("cache.txt", "after"));
    EXPECT_EQ(Files(folder_).readText("cache.txt"), "after");
}

}  // namespace
