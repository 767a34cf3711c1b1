// The program's command line.

#include "app/ProgramOptions.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/TempFolder.hpp"

namespace {

using Mode = ProgramOptions::Mode;

// Pins the defaults. The data folder and the quitting time are unset, not empty or zero, so "not
// given" can be told from a given value.
TEST(ProgramOptions, WithoutArgumentsTheGameOpensAWindow) {
    const auto o = ProgramOptions::parse({});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.mode, Mode::Window);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.dataDir);
    EXPECT_FALSE(o.quitAfterSeconds);
}

// Most options share one line, which also shows that they do not disturb each other. --headless
// stands after others that take a value, so a value taken wrongly would shift what follows.
TEST(ProgramOptions, ReadsEveryOption) {
    const auto o = ProgramOptions::parse({"--fullscreen", "--data-dir", "/tmp/d", "--quit-after", "2.5", "--headless",
                                          "--demo", "--demo-account", "/tmp/account", "--levels", "sixths"});
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.mode, Mode::Headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.demo);
    // Shows that the true above came from --demo and is not the default; the check on levels below
    // does the same.
    EXPECT_FALSE(ProgramOptions::parse({"--windowed"}).demo);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.quitAfterSeconds, 2.5);
    EXPECT_EQ(o.demoAccountFile, std::filesystem::path("/tmp/account"));
    EXPECT_EQ(o.levels, "sixths");
    EXPECT_FALSE(ProgramOptions::parse({}).levels);
    EXPECT_NE(std::string(ProgramOptions::helpText()).find("--levels NAME|FILE"), std::string::npos);

    EXPECT_FALSE(ProgramOptions::parse({"--fullscreen", "--windowed"}).fullscreen) << "the last one holds";
    // On a line of its own, because --screenshots is refused beside --headless or --demo.
    const auto shots = ProgramOptions::parse({"--screenshots", "out", "--language", "Nahuatl"});
    EXPECT_EQ(shots.mode, Mode::Screenshots);
    EXPECT_EQ(shots.screenshotsDir, std::filesystem::path("out"));
    EXPECT_EQ(shots.language, "Nahuatl");
    EXPECT_TRUE(ProgramOptions::parse({"--help"}).help);
}

// One command line that must be refused. The name becomes part of the test's name, so it has to be
// unique and made of letters, digits or underscores.
struct BadLine {
    const char* name;
    std::vector<std::string> arguments;
};

class ProgramOptionsRefuses : public ::testing::TestWithParam<BadLine> {};

// A refusal is told in the error field of the result, not by an exception.
TEST_P(ProgramOptionsRefuses, AMalformedLine) {
    EXPECT_FALSE(ProgramOptions::parse(GetParam().arguments).error.empty());
}

// The tour and the demo are given in both orders, so the conflict must be found whichever comes
// first. "inf" and "3s" are there because common number readers accept them, whole or in part.
INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramOptionsRefuses,
    ::testing::Values(BadLine{"Unknown", {"--fast"}}, BadLine{"MissingValue", {"--data-dir"}},
                      BadLine{"EmptyValue", {"--screenshots", ""}}, BadLine{"LevelsWithoutTable", {"--levels"}},
                      BadLine{"AccountWithoutFile", {"--demo", "--demo-account"}},
                      BadLine{"NotANumber", {"--quit-after", "soon"}}, BadLine{"TrailingJunk", {"--quit-after", "3s"}},
                      BadLine{"Zero", {"--quit-after", "0"}}, BadLine{"Negative", {"--quit-after", "-1"}},
                      BadLine{"Infinite", {"--quit-after", "inf"}},
                      BadLine{"TwoModes", {"--headless", "--screenshots", "out"}},
                      BadLine{"DemoOfTheTour", {"--demo", "--screenshots", "out"}},
                      BadLine{"TourWithADemo", {"--screenshots", "out", "--demo"}},
                      BadLine{"UnknownLanguage", {"--screenshots", "out", "--language", "Klingon"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Later colons belong to the password: "luna:a:b c" is "luna" and "a:b c". A line end, \n or \r\n,
// is dropped before the check for emptiness, so "luna:\n" has no password and is no account.
TEST(DemoAccount, IsANameAndAPasswordSplitAtTheFirstColon) {
    const struct {
        const char* text;
        std::optional<std::pair<std::string, std::string>> account;
    } cases[] = {
        {"luna:pw", std::pair<std::string, std::string>{"luna", "pw"}},
        {"luna:a:b c\n", std::pair<std::string, std::string>{"luna", "a:b c"}},
        {"luna:pw\r\n", std::pair<std::string, std::string>{"luna", "pw"}},
        {"luna", std::nullopt},
        {":pw", std::nullopt},
        {"luna:", std::nullopt},
        {"luna:\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto account = DemoAccount::Parse(c.text);
        // Asserted, since the expected account is dereferenced below whenever one was parsed.
        ASSERT_EQ(account.has_value(), c.account.has_value()) << c.text;
        if (account) {
            EXPECT_EQ(account->name, c.account->first) << c.text;
            EXPECT_EQ(account->password, c.account->second) << c.text;
        }
    }
}

// The environment variable is the process's: each case sets it as it needs and clears it after.
class DemoAccountSource : public ::testing::Test {
protected:
    // Cleared beforehand too, as the shell that runs the tests may have set it.
    void SetUp() override { ::unsetenv(DemoAccount::kVariable); }
    void TearDown() override { ::unsetenv(DemoAccount::kVariable); }

    // The stream is a temporary, closed at the end of its statement, so the text is on disk before
    // the path is handed out. A second call overwrites the same file.
    std::string file(const std::string& text) {
        const auto path = folder.path() / "account";
        std::ofstream(path) << text;
        return path.string();
    }

    testsupport::TempFolder folder{"demo-account"};
};

// Goes through the sources step by step: neither, the environment alone, then both at once.
TEST_F(DemoAccountSource, TheFileOfTheOptionBeforeTheEnvironment) {
    std::string why;
    EXPECT_FALSE(ProgramOptions::parse({"--demo"}).demoAccount(why));
    EXPECT_TRUE(why.empty()) << "no account is no error";

    ::setenv(DemoAccount::kVariable, "sol:from-environment", 1);
    auto account = ProgramOptions::parse({"--demo"}).demoAccount(why);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->password, "from-environment");

    // The variable still holds sol's account here, so getting luna proves that the file wins.
    account = ProgramOptions::parse({"--demo", "--demo-account", file("luna:from-file\n")}).demoAccount(why);
    ASSERT_TRUE(account) << why;
    EXPECT_EQ(account->name, "luna");
    EXPECT_EQ(account->password, "from-file");
    EXPECT_TRUE(why.empty());
}

// An empty result with a reason is an error, unlike the empty result without one when no account
// was given. Both malformed texts contain "secret", which the reason must not repeat.
TEST_F(DemoAccountSource, AnUnreadableOrMalformedOneIsAnErrorThatNeverQuotesIt) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* variable;
    } cases[] = {
        {"missing file", {"--demo-account", "/nonexistent/account"}, nullptr},
        {"malformed file", {"--demo-account", file("secret-without-colon")}, nullptr},
        {"malformed variable", {}, "secret-without-colon"},
    };
    for (const auto& c : cases) {
        // The variable is set for the last case alone, so the two file cases before it run without
        // one to fall back on.
        if (c.variable) ::setenv(DemoAccount::kVariable, c.variable, 1);
        std::string why;
        EXPECT_FALSE(ProgramOptions::parse(c.arguments).demoAccount(why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
        EXPECT_EQ(why.find("secret"), std::string::npos) << c.name << ": " << why;
    }
}

}  // namespace
