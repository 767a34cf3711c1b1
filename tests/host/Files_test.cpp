/*
 * Exercises reading and writing inside one data folder, on real files in a temporary directory.
 * Writes go to a temporary file that is renamed over the old one, and many tests check both the
 * content and the folder listing, so stray files are noticed. Raw writes and reads go around the
 * folder object, to prepare states it would not create and to look at results independently. Two
 * static hooks let a test act before a rename and count changes. They are shared by the process
 * and reset after each test.
 */
#include "host/Files.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Host.hpp"
#include "host/Log.hpp"
#include "host/headless/HeadlessHost.hpp"
#include "support/TempFolder.hpp"
#include "support/UnopenableFile.hpp"

namespace {

namespace fs = std::filesystem;
using host::Files;
using namespace std::string_literals;

class FilesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs::is_directory(root_)); }
    // The hooks are static and may hold references to a test's local variables, so one left in
    // place would be called by later tests after those are gone.
    void TearDown() override {
        Files::beforeRenameForTests = nullptr;
        Files::afterChange = nullptr;
    }

    // Writes around Files: no name check, no rename and no change hook.
    static void writeRaw(const fs::path& path, std::string_view bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Lists folders and leftover temporaries too, so comparing the whole set shows anything
    // unexpected. The data folder must exist.
    std::set<std::string> entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
        return names;
    }

    testsupport::TempFolder temp_{"fs-files"};
    // Built from temp_, and folder_ from this, so the three must stay in this order. The data
    // folder is not created here.
    fs::path root_ = temp_.path();
    fs::path folder_ = root_ / "data";
};

TEST_F(FilesTest, CreatesItsFolderAndNamesItWithoutATrailingSlash) {
    // Neither level exists yet, so the constructor has to create both.
    const auto nested = folder_ / "deeper";
    Files files(nested.string() + "/");
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(files.dataPath(), nested.string());
    EXPECT_EQ(files.pathOf("/cache.txt"), nested / "cache.txt");
    EXPECT_EQ(files.pathOf("cache.txt"), nested / "cache.txt");
}

TEST_F(FilesTest, WritesReadsAndOverwritesWholeTextLeavingNoTemporaries) {
    Files files(folder_);
    // The suffix s keeps the text after the nul, which a plain literal would cut off. Together
    // with multi-byte characters and a carriage return it shows that nothing is translated.
    const std::string text = "ñandú 🍓\r\nline two\0after nul"s;
    ASSERT_TRUE(files.writeText("/sessionsCache_0.db", text));
    EXPECT_TRUE(files.exists("sessionsCache_0.db"));
    EXPECT_EQ(files.readText("sessionsCache_0.db"), text);

    ASSERT_TRUE(files.writeText("sessionsCache_0.db", "x"));
    EXPECT_EQ(files.readText("/sessionsCache_0.db"), "x");
    // Empty text is content: it reads back as an empty string and not as a missing file.
    ASSERT_TRUE(files.writeText("sessionsCache_0.db", ""));
    EXPECT_EQ(files.readText("sessionsCache_0.db"), "");

    EXPECT_EQ(entries(), std::set<std::string>{"sessionsCache_0.db"});
    // A second object has no memory of the writes, so the answer comes from the disk.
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
    // A folder has a name but is not a file, so it is reported like a missing one.
    fs::create_directory(folder_ / "folder");
    for (const char* name : {"missing.txt", "folder", "/folder"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files.exists(name));
        EXPECT_EQ(files.readText(name), std::nullopt);
    }
    // True although nothing was there: the result says that the name is free, not that something
    // was deleted.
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
        // The size is compared as well, so a file cut off at some limit would not pass as
        // readable.
        if (text) {
            EXPECT_EQ(text->size(), c.size);
        }
        fs::remove(folder_ / c.name);
    }

    writeRaw(folder_ / "ten.txt", "0123456789");
    // The limit is inclusive: ten bytes fit a limit of 10 and are refused at 9. Too long a file
    // gives nothing, not its first part.
    EXPECT_EQ(Files::readFile(folder_ / "ten.txt", 10), "0123456789");
    EXPECT_EQ(Files::readFile(folder_ / "ten.txt", 9), std::nullopt);
    // A file whose size says 0 is still counted as it is read.
    ASSERT_EQ(fs::file_size("/proc/self/status"), 0U);
    EXPECT_GT(Files::readFile("/proc/self/status").value_or("").size(), 100U);
    // The limit must hold for the bytes really read, since the reported size of 0 would pass any
    // limit.
    EXPECT_EQ(Files::readFile("/proc/self/status", 100), std::nullopt);
}

TEST_F(FilesTest, RemoveReportsWhetherTheNameIsGone) {
    Files files(folder_);
    ASSERT_TRUE(files.writeText("cache.txt", "data"));
    EXPECT_TRUE(files.remove("/cache.txt"));
    EXPECT_FALSE(files.exists("cache.txt"));

    // A folder with something in it is not removed, so the name is still taken and the result is
    // false.
    fs::create_directories(folder_ / "full" / "inner");
    EXPECT_FALSE(files.remove("full"));
    EXPECT_TRUE(fs::exists(folder_ / "full" / "inner"));
}

TEST_F(FilesTest, RefusesNamesThatCouldLeaveTheFolder) {
    Files files(folder_);
    writeRaw(root_ / "outside.txt", "secret");
    // Covers empty names, steps upwards with either slash, a second leading slash and a nul in the
    // middle. A name such as a/.. is refused as well, though it would end up in the folder itself.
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
        // An empty path is how a refusal is reported. The other calls turn it into false or
        // nothing.
        EXPECT_TRUE(files.pathOf(name).empty());
        EXPECT_FALSE(files.exists(name));
        EXPECT_EQ(files.readText(name), std::nullopt);
        EXPECT_FALSE(files.writeText(name, "overwritten"));
        EXPECT_FALSE(files.remove(name));
    }
    // One leading slash only says "in the folder", even before a path that exists outside it.
    const auto outsideAbsolute = (root_ / "outside.txt").string();
    EXPECT_EQ(files.pathOf(outsideAbsolute), folder_ / outsideAbsolute.substr(1));
    // The name is allowed, but the folders it passes through do not exist inside the data folder,
    // so the write fails.
    EXPECT_FALSE(files.writeText(outsideAbsolute, "overwritten"));

    EXPECT_EQ(Files::readFile(root_ / "outside.txt"), "secret");
    // A refused write must not leave even a temporary file.
    EXPECT_TRUE(entries().empty());
}

TEST_F(FilesTest, AFailedWriteLeavesNoTemporaryBehind) {
    Files files(folder_);
    // A file cannot be renamed over a folder, so the write fails at its last step, when the
    // temporary already exists.
    fs::create_directory(folder_ / "taken");
    EXPECT_FALSE(files.writeText("taken", "cannot replace a folder"));
    // Missing parent folders are not created for a write.
    EXPECT_FALSE(files.writeText("no-such-folder/file.txt", "no folder to write in"));
    EXPECT_EQ(entries(), std::set<std::string>{"taken"});
}

// The process dies between writing the new content and renaming it over the old one.
TEST_F(FilesTest, ACrashBeforeTheRenameLeavesTheOldContentWhole) {
    Files files(folder_);
    const std::string old = "{\"sessions\":[1,2,3]}";
    ASSERT_TRUE(files.writeText("cache.txt", old));

    // The child gets its own copy of the static hook, so setting it there leaves the parent's
    // writes alone.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Leaves at once without running destructors. A normal exit path could have the child
        // delete the temporary folder that the parent still reads.
        Files::beforeRenameForTests = [] { ::_exit(1); };
        files.writeText("cache.txt", "{\"sessions\":[1,2,3,4,5,6]}");
        ::_exit(0);  // the seam never ran
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The exit status tells the outcomes apart: 1 comes from the hook just before the rename, 0
    // from a write that returned.
    ASSERT_EQ(WEXITSTATUS(status), 1) << "the write finished without reaching the rename";

    EXPECT_EQ(files.readText("cache.txt"), old);
    // The new content had been written out whole beside the old file.
    std::set<std::string> leftovers = entries();
    leftovers.erase("cache.txt");
    // Exactly one other file is there, the temporary. Its random part is unknown, so it is found
    // by taking the known name out.
    ASSERT_EQ(leftovers.size(), 1u);
    EXPECT_EQ(Files::readFile(folder_ / *leftovers.begin()), "{\"sessions\":[1,2,3,4,5,6]}");

    // A leftover from the crash must not stand in the way of the next write.
    ASSERT_TRUE(files.writeText("cache.txt", "after"));
    EXPECT_EQ(Files(folder_).readText("cache.txt"), "after");
}

// ---- files a reader cannot use --------------------------------------------------------------------

// The names set aside for `name`, oldest first as the folder sorts them.
std::vector<std::string> asideOf(const fs::path& folder, const std::string& name) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(name + ".unreadable-"))
            names.push_back(entry.path().filename().string());
    return names;
}

// A reader refuses a file by throwing. The message ends up in the warning.
const auto refuseAll = [](const std::string&) { throw std::runtime_error("not a record"); };

TEST_F(FilesTest, AFileOfNoUseIsSetAsideWholeWithAWarningAndTheNameIsFreeForANewOne) {
    host::Log log;
    Files files(folder_, &log);
    // Cut short, with a byte that is not valid UTF-8 and a nul inside, so a copy made as text
    // would likely differ from it.
    const std::string stored = "{\"game_sessions\":[{\"player_id\":\"0\",\"ga\xFF\0mid"s;
    writeRaw(folder_ / "sessionsCache_0.db", stored);

    EXPECT_EQ(files.load("/sessionsCache_0.db", refuseAll), Files::Load::SetAside);
    EXPECT_FALSE(files.exists("sessionsCache_0.db"));
    const auto aside = asideOf(folder_, "sessionsCache_0.db");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Files::readFile(folder_ / aside[0]), stored) << "byte for byte";
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back().level, host::LogLevel::Warning);
    EXPECT_NE(log.lines().back().text.find("not a record"), std::string::npos) << log.lines().back().text;
    // The warning names the new file, so that someone reading the log can find the stored data.
    EXPECT_NE(log.lines().back().text.find(aside[0]), std::string::npos) << log.lines().back().text;

    ASSERT_TRUE(files.writeText("sessionsCache_0.db", "fresh"));
    std::string seen;
    // With the name free again, the new content reaches the reader and the file stays where it is.
    EXPECT_EQ(files.load("sessionsCache_0.db", [&](const std::string& text) { seen = text; }), Files::Load::Used);
    EXPECT_EQ(seen, "fresh");
    // A missing file is reported before any reader is asked, so the refusing one does no harm.
    EXPECT_EQ(files.load("missing.db", refuseAll), Files::Load::Missing);
    EXPECT_EQ(asideOf(folder_, "sessionsCache_0.db"), aside);
}

TEST_F(FilesTest, OnlyTheNewestCopiesSetAsideAreKept) {
    Files files(folder_);
    // Copies from an earlier day go first, then those of this second by their counter.
    writeRaw(folder_ / "cache.txt.unreadable-20200101-000000", "oldest");
    writeRaw(folder_ / "cache.txt.unreadable-20200101-000000-10", "older");
    // Copies are counted for one name at a time, so this one must survive the clearing of the
    // others.
    writeRaw(folder_ / "settings.json.unreadable-20200101-000000", "another file's");
    // Eleven copies take the counter of one second to two digits, where plain text order would put
    // 10 before 2. The newest three must still be 9, 10 and 11.
    for (int i = 1; i <= 11; ++i) {
        writeRaw(folder_ / "cache.txt", "copy " + std::to_string(i));
        // Returns the new name, or an empty one if the file could not be moved.
        ASSERT_NE(files.setAside("cache.txt", "test"), "");
    }
    std::set<std::string> kept;
    for (const auto& name : asideOf(folder_, "cache.txt")) kept.insert(*Files::readFile(folder_ / name));
    EXPECT_EQ(kept, (std::set<std::string>{"copy 9", "copy 10", "copy 11"}));
    EXPECT_EQ(Files::readFile(folder_ / "settings.json.unreadable-20200101-000000"), "another file's");
}

TEST_F(FilesTest, AFileThatCannotBeOpenedIsLeftAloneNeverReplacedNorRemoved) {
    host::Log log;
    Files files(folder_, &log);
    ASSERT_TRUE(files.writeText("gameSave_0.db", "best score 900"));
    {
        // The file stays closed to readers until the end of this block, and the checks after it
        // can open it again.
        const testsupport::UnopenableFile locked(folder_ / "gameSave_0.db");
        // Locked is kept apart from SetAside: the content was never seen, so nothing says that it
        // is of no use.
        EXPECT_EQ(files.load("gameSave_0.db", refuseAll), Files::Load::Locked);
        EXPECT_TRUE(log.contains("gameSave_0.db cannot be opened"));
        EXPECT_FALSE(files.writeText("gameSave_0.db", "best score 0"));
        // Goes through the call that also logs its failure. The message gives the name as it was
        // passed, slash included.
        EXPECT_FALSE(files.store("/gameSave_0.db", "best score 0"));
        EXPECT_TRUE(log.contains("Could not write /gameSave_0.db: the file there cannot be opened"));
        EXPECT_FALSE(files.remove("gameSave_0.db"));
    }
    // The old score is still there, and no temporary or copy set aside lies beside it.
    EXPECT_EQ(files.readText("gameSave_0.db"), "best score 900");
    EXPECT_EQ(entries(), std::set<std::string>{"gameSave_0.db"});
}

// The browser writes its copy of the folder back on this hook: a change it missed is lost at
// the next page load, a call for no change costs a whole write-back.
TEST_F(FilesTest, EveryChangeToTheFolderAndNothingElseCallsTheChangeHook) {
    Files files(folder_);
    int changes = 0;
    Files::afterChange = [&] { ++changes; };
    // Gives the refused write a target it cannot replace.
    fs::create_directory(folder_ / "taken");
    struct Step {
        const char* what;
        std::function<void()> act;
        int calls;
    };
    // The steps build on each other: the overwrite, the read and the move aside need the file from
    // the first step. A removal counts 2 because it writes the file first.
    const Step steps[] = {
        {"a write", [&] { files.writeText("a.txt", "one"); }, 1},
        {"an overwrite", [&] { files.store("a.txt", "two"); }, 1},
        {"a refused write", [&] { files.writeText("taken", "no"); }, 0},
        {"a read", [&] { files.readText("a.txt"); }, 0},
        {"a file moved aside", [&] { files.load("a.txt", refuseAll); }, 1},
        {"a removal",
         [&] {
             files.writeText("b.txt", "x");
             files.remove("b.txt");
         },
         2},
        {"the removal of nothing", [&] { files.remove("b.txt"); }, 0},
        {"leftover temporaries removed",
         [&] {
             // Written around Files, so it does not call the hook. The one call comes from the
             // clearing.
             writeRaw(folder_ / "c.txt.tmp-Ab12Cd", "");
             files.removeLeftoverTemporaries();
         },
         1},
        {"no leftovers to remove", [&] { files.removeLeftoverTemporaries(); }, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The count starts anew, so a step is judged by its own calls.
        changes = 0;
        step.act();
        EXPECT_EQ(changes, step.calls);
    }
}

TEST_F(FilesTest, TheHostRemovesWhatCutShortWritesLeftAndNothingElse) {
    // The files have to be there before the host opens the folder, so it is created here by hand.
    fs::create_directories(folder_);
    // A leftover has a name, then .tmp- and exactly six letters or digits at the very end.
    const std::set<std::string> leftovers{"cache.txt.tmp-Ab12Cd", "sessionsCache_0.db.tmp-000000"};
    // Each misses the pattern in one way: three characters, a sign among them, no name in front,
    // or more text behind. The first has no such ending at all.
    const std::set<std::string> others{"cache.txt", "notes.tmp-abc", "x.tmp-ABCDE!", ".tmp-ABCDEF",
                                       "cache.txt.tmp-Ab12Cd.old"};
    for (const auto& name : leftovers) writeRaw(folder_ / name, "half a write");
    for (const auto& name : others) writeRaw(folder_ / name, "kept");
    // The name fits the pattern but belongs to a folder, which must stay.
    fs::create_directory(folder_ / "folder.tmp-ABCDEF");

    // Constructing the host is what clears the folder. No frame is needed.
    host::headless::HeadlessHost headless(host::HostOptions{.dataFolder = folder_, .echoLog = false});
    std::set<std::string> expected = others;
    expected.insert("folder.tmp-ABCDEF");
    EXPECT_EQ(entries(), expected);
    EXPECT_TRUE(headless.host().log().contains("Removed 2 temporary files"));
}

}  // namespace
