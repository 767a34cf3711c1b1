/*
 * Exercises lookup of text assets by path, with or without an extension, against a small tree of
 * real files in a temporary folder. The fixture writes files that compete for the same name, plus
 * one outside the root, and the tests then ask for them through a Resources object. Sprites need
 * no files and are tested as plain named values. The last fixture changes a process-wide
 * environment variable, so it saves and restores it around each test.
 */
#include "host/Resources.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using host::Resources;
using host::Sprite;

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::is_directory(outer_));
        put("Languages/English.json", "{\"hello\":\"Hello\"}");
        put("Languages/English.txt", "not this one");
        // The first three bytes are a UTF-8 byte order mark. The expected text starts at the
        // brace, so loading has to drop them.
        put("Languages/Spanish.json", "\xEF\xBB\xBF{\"hello\":\"Hola\"}");
        put("Exact/readme", "exact");
        put("Exact/readme.json", "not this one");
        put("Notes/a.txt", "text");
        put("Notes/a.xml", "not this one");
        put("sheets/ES_MENU.xml", "<sheet/>");
        // A real file just outside the root: without it, the refused paths would yield nothing
        // simply because nothing was there. It comes last because the earlier calls create the
        // root that ".." starts from.
        put("../outside.json", "secret");
    }

    void put(const std::string& path, const std::string& text) {
        fs::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
    }

    testsupport::TempFolder temp_{"fs-resources"};
    // Members are initialised in the order of declaration, so temp_ must stay above outer_, and
    // outer_ above root_.
    fs::path outer_ = temp_.path();
    fs::path root_ = outer_ / "assets";
};

TEST_F(ResourcesTest, FindsTheExactPathFirstThenJsonTextAndXml) {
    const Resources resources(root_);
    EXPECT_EQ(resources.root(), root_);
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // "Notes/a" exists as .txt and .xml, and text wins. "Languages" is a folder, which counts as
    // not found, as does the empty path.
    const Case cases[] = {
        {"Languages/English", "{\"hello\":\"Hello\"}"},
        {"Languages/English.txt", "not this one"},
        {"Languages/Spanish", "{\"hello\":\"Hola\"}"},
        {"Exact/readme", "exact"},
        {"Notes/a", "text"},
        {"sheets/ES_MENU", "<sheet/>"},
        {"Languages/French", std::nullopt},
        {"Languages", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(resources.loadText(c.path), c.text);
    }
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheAssetsFolder) {
    const Resources resources(root_);
    // Joining an absolute path to a root with the / operator discards the root, so this form needs
    // its own refusal.
    const auto outsideAbsolute = (outer_ / "outside").string();
    for (const std::string& path : {std::string("../outside"), std::string("Languages/../../outside"), outsideAbsolute,
                                    std::string("..\\outside")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(resources.loadText(path), std::nullopt);
    }
}

TEST_F(ResourcesTest, KeepsWhatItReadAndLetsInMemoryTextsWin) {
    Resources resources(root_);
    ASSERT_EQ(resources.loadText("Notes/a"), "text");
    // The file was already read once, so the old text must come back even though the disk now
    // differs.
    put("Notes/a.txt", "changed on disk");
    fs::remove(root_ / "Notes/a.xml");
    EXPECT_EQ(resources.loadText("Notes/a"), "text");

    resources.addText("Notes/a", "from memory");
    EXPECT_EQ(resources.loadText("Notes/a"), "from memory");
    // This name has a file on disk that was not read yet here, so the added text must win over
    // files as well as over earlier reads.
    resources.addText("Languages/English", "generated");
    EXPECT_EQ(resources.loadText("Languages/English"), "generated");
    resources.addText("Generated/Levels", "1,2,3");
    EXPECT_EQ(resources.loadText("Generated/Levels"), "1,2,3");
}

TEST(ResourcesSpriteTest, SpritesAreNamedValues) {
    const Resources resources("unused");
    const Sprite sprite = resources.sprite("customer0_normal");
    EXPECT_EQ(sprite.name, "customer0_normal");
    EXPECT_TRUE(sprite);
    EXPECT_EQ(sprite, Sprite{"customer0_normal"});
    EXPECT_NE(sprite, resources.sprite("customer0_happy"));
    EXPECT_FALSE(Sprite{});
    EXPECT_FALSE(resources.sprite(""));
}

class DefaultAssetsRootTest : public testing::Test {
protected:
    void SetUp() override {
        // Copied into a string, because the pointer from getenv may not survive the setenv calls
        // in the test.
        if (const char* value = std::getenv(kVariable)) saved_ = value;
    }
    void TearDown() override {
        if (saved_)
            ::setenv(kVariable, saved_->c_str(), 1);
        else
            ::unsetenv(kVariable);
    }
    static constexpr const char* kVariable = "FRACTION_SHAKE_ASSETS";
    // Empty means the variable was not set at all, in which case TearDown unsets it instead of
    // leaving an empty value.
    std::optional<std::string> saved_;
};

TEST_F(DefaultAssetsRootTest, TheEnvironmentWinsOverTheBuiltInFolder) {
    ::setenv(kVariable, "/opt/fraction-shake/assets", 1);
    EXPECT_EQ(Resources::defaultAssetsRoot(), fs::path("/opt/fraction-shake/assets"));
    ::setenv(kVariable, "", 1);
    // A variable set to nothing counts the same as one that is not set.
    EXPECT_EQ(Resources::defaultAssetsRoot(), fs::path(FS_DEFAULT_ASSETS_DIR));
    ::unsetenv(kVariable);
    EXPECT_EQ(Resources::defaultAssetsRoot(), fs::path(FS_DEFAULT_ASSETS_DIR));
    EXPECT_TRUE(fs::is_directory(Resources::defaultAssetsRoot()));
}

}  // namespace
