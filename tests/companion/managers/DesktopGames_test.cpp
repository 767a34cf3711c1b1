/*
 * Writes desktop entries and icons into a temporary folder, then checks what DesktopGames makes of
 * them. Find walks a list of folders and yields games, ReadEntry reads a single entry, and
 * ApplicationFolders derives the folder list from the environment. The first three tests pass
 * their own paths, so they do not depend on the entries installed on the machine; the last one
 * sets the variables itself and touches no files.
 */
#include "companion/managers/DesktopGames.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "companion/support/CompanionState.hpp"
#include "support/TempFolder.hpp"

namespace {

using Orvex::Framework::Managers::DesktopGames;
namespace fs = std::filesystem;

// Both lengths are given because the second literal starts with zero bytes: built from a plain
// char pointer, that string would end up empty.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);
const std::string kSvg = "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"/>";

// An output stream does not create folders, so the parents are made first. The stream is a
// temporary that closes at the end of the statement, so the text is on disk before the next call
// reads it. An existing file is replaced.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The extra text lands directly after the last key, inside the same group, so each line in it must
// bring its own newline.
std::string entry(const std::string& name, const std::string& package, const std::string& extra = "") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nX-Orvex-Game=" + package + "\n" + extra;
}

std::vector<std::string> packagesOf(const std::vector<DesktopGames::Game>& games) {
    std::vector<std::string> out;
    for (const auto& g : games) out.push_back(g.packageName);
    return out;
}

// Members are initialized in declaration order, so temp has to stay above the paths built from it.
// The paths are only names until writeFile creates their folders.
struct DesktopGamesTest : testsupport::CompanionTest {
    testsupport::TempFolder temp{"desktop-games"};
    fs::path user = temp.path() / "home" / "applications";
    fs::path system = temp.path() / "usr" / "applications";
    fs::path icons = temp.path() / "icons";
    fs::path marker = temp.path() / "ran";

    // An Exec= line that would leave a mark if anything ever ran it.
    std::string exec() const { return "Exec=/bin/sh -c \"touch " + marker.string() + "\"\n"; }
};

// Each rejected file differs from a valid entry in one way: no game key, hidden, a link, the key
// in another group, no name, or the wrong suffix. Only two of the eight files may remain.
TEST_F(DesktopGamesTest, OnlyOurApplicationEntriesAreFoundAndNothingIsRun) {
    writeFile(icons / "math.png", kPng);
    // The doubled backslash puts \s into the file, the desktop entry escape for a space, so the
    // name must read back as "Math Bar".
    writeFile(user / "mx.orvex.mathbar.desktop",
              entry("Math\\sBar", "mx.orvex.mathbar",
                    "Name[es]=Bar de Mates\nIcon=" + (icons / "math.png").string() + "\n" + exec()));
    writeFile(user / "firefox.desktop", "[Desktop Entry]\nType=Application\nName=Firefox\n" + exec());
    writeFile(user / "old.desktop", entry("Old", "mx.orvex.old", "Hidden=true\n" + exec()));
    writeFile(user / "site.desktop",
              "[Desktop Entry]\nType=Link\nName=Site\nX-Orvex-Game=mx.orvex.site\nURL=http://x\n");
    // Our key outside the entry's own group does not count.
    writeFile(user / "action.desktop", "[Desktop Entry]\nType=Application\nName=Tool\n" + exec() +
                                           "[Desktop Action play]\nX-Orvex-Game=mx.orvex.tool\n");
    writeFile(user / "noname.desktop", "[Desktop Entry]\nType=Application\nX-Orvex-Game=mx.orvex.noname\n");
    writeFile(user / "notes.txt", entry("Notes", "mx.orvex.notes"));
    writeFile(user / "games" / "garden.desktop", entry("Word Garden", "mx.orvex.garden", exec()));

    const auto games = DesktopGames::Find({user});
    // This one is an ASSERT because the lines below index into games and would read past its end
    // if the list came back shorter.
    ASSERT_EQ(packagesOf(games), (std::vector<std::string>{"mx.orvex.garden", "mx.orvex.mathbar"}));
    EXPECT_EQ(games[0].name, "Word Garden");  // "games-garden.desktop" sorts first
    EXPECT_EQ(games[0].entry, user / "games" / "garden.desktop");
    EXPECT_EQ(games[1].name, "Math Bar");  // the unlocalized name, unescaped
    ASSERT_TRUE(games[1].icon);
    EXPECT_EQ(std::string(games[1].icon->bytes.begin(), games[1].icon->bytes.end()), kPng);
    EXPECT_FALSE(games[0].icon);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DesktopGamesTest, AnIconIsReadOnlyFromAPngOrSvgFile) {
    writeFile(icons / "a.png", kPng);
    writeFile(icons / "b.SVG", kSvg);
    writeFile(icons / "fake.png", "#!/bin/sh\necho not a picture\n");
    // Good picture bytes under a wrong suffix, the reverse of fake.png: content and suffix must
    // both fit.
    writeFile(icons / "c.txt", kPng);
    // The file starts with valid picture bytes and has an accepted suffix, so only its size, 16
    // bytes over 5 MiB, can rule it out.
    writeFile(icons / "huge.png", kPng + std::string(5 * 1024 * 1024, 'x'));
    fs::create_directories(icons / "folder.png");
    struct Case {
        std::string icon;
        std::string expected;  // the bytes; empty for no icon
    };
    const Case cases[] = {
        {(icons / "a.png").string(), kPng},
        {(icons / "b.SVG").string(), kSvg},
        {"applications-games", ""},  // a theme name
        {"icons/a.png", ""},         // relative
        {(icons / "fake.png").string(), ""},
        {(icons / "c.txt").string(), ""},
        {(icons / "huge.png").string(), ""},
        {(icons / "folder.png").string(), ""},
        {(icons / "missing.png").string(), ""},
    };
    // Every pass rewrites the same g.desktop. The ASSERT also shows that a refused icon does not
    // cost the game its place: the entry is still read, just without a picture.
    for (const auto& c : cases) {
        writeFile(user / "g.desktop", entry("G", "mx.orvex.g", "Icon=" + c.icon + "\n"));
        const auto game = DesktopGames::ReadEntry(user / "g.desktop");
        ASSERT_TRUE(game) << c.icon;
        const std::string bytes = game->icon ? std::string(game->icon->bytes.begin(), game->icon->bytes.end()) : "";
        EXPECT_EQ(bytes, c.expected) << c.icon;
    }
}

// Two rules meet here. A file name seen in an earlier folder masks the later one even when the
// earlier entry is hidden, so garden vanishes altogether. Different file names with the same
// package also collapse to one game, so zoo2 is dropped in favour of zoo. The absent folder in the
// list is passed over.
TEST_F(DesktopGamesTest, AnEarlierFolderHidesTheSameEntryOfALaterOne) {
    writeFile(user / "mathbar.desktop", entry("Math Bar (mine)", "mx.orvex.mathbar"));
    writeFile(system / "mathbar.desktop", entry("Math Bar", "mx.orvex.mathbar"));
    writeFile(user / "garden.desktop", entry("Garden", "mx.orvex.garden", "Hidden=true\n"));
    writeFile(system / "garden.desktop", entry("Garden", "mx.orvex.garden"));
    writeFile(system / "zoo.desktop", entry("Zoo", "mx.orvex.zoo"));
    writeFile(system / "zoo2.desktop", entry("Zoo again", "mx.orvex.zoo"));

    const auto games = DesktopGames::Find({user, temp.path() / "absent", system});
    ASSERT_EQ(packagesOf(games), (std::vector<std::string>{"mx.orvex.mathbar", "mx.orvex.zoo"}));
    EXPECT_EQ(games[0].name, "Math Bar (mine)");
    EXPECT_EQ(games[1].name, "Zoo");
}

TEST_F(DesktopGamesTest, TheFoldersFollowTheXdgVariables) {
    struct Case {
        const char* dataHome;
        const char* dataDirs;
        std::vector<fs::path> expected;
    };
    // A null means the variable is unset. The first row drops the trailing slash of /d/two/. In
    // the third, the relative home falls back to the one under HOME, and of the four pieces of the
    // list the empty and the relative one are skipped and the repeated /d/one is kept once.
    const Case cases[] = {
        {"/d/home", "/d/one:/d/two/", {"/d/home/applications", "/d/one/applications", "/d/two/applications"}},
        {nullptr,
         nullptr,
         {"/h/.local/share/applications", "/usr/local/share/applications", "/usr/share/applications"}},
        {"rel", ":rel2:/d/one:/d/one", {"/h/.local/share/applications", "/d/one/applications"}},
    };
    ::setenv("HOME", "/h", 1);
    for (const auto& c : cases) {
        // Unsetting matters as much as setting: otherwise the second row would still see the
        // values of the first.
        if (c.dataHome)
            ::setenv("XDG_DATA_HOME", c.dataHome, 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        if (c.dataDirs)
            ::setenv("XDG_DATA_DIRS", c.dataDirs, 1);
        else
            ::unsetenv("XDG_DATA_DIRS");
        EXPECT_EQ(DesktopGames::ApplicationFolders(), c.expected) << (c.dataDirs ? c.dataDirs : "-");
    }
}

}  // namespace
