// The program's command line.

#include "app/ProgramOptions.hpp"

#include <gtest/gtest.h>

namespace {

using Mode = ProgramOptions::Mode;

TEST(ProgramOptions, WithoutArgumentsTheGameOpensAWindow) {
    const auto o = ProgramOptions::parse({});
    EXPECT_TRUE(o.error.empty());
    EXPECT_EQ(o.mode, Mode::Window);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_FALSE(o.dataDir);
    EXPECT_FALSE(o.quitAfterSeconds);
}

TEST(ProgramOptions, ReadsEveryOption) {
    const auto o =
        ProgramOptions::parse({"--fullscreen", "--data-dir", "/tmp/d", "--quit-after", "2.5", "--headless", "--demo"});
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_EQ(o.mode, Mode::Headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.demo);
    EXPECT_FALSE(ProgramOptions::parse({"--windowed"}).demo);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(o.quitAfterSeconds, 2.5);

    EXPECT_FALSE(ProgramOptions::parse({"--fullscreen", "--windowed"}).fullscreen) << "the last one holds";
    const auto shots = ProgramOptions::parse({"--screenshots", "out"});
    EXPECT_EQ(shots.mode, Mode::Screenshots);
    EXPECT_EQ(shots.screenshotsDir, std::filesystem::path("out"));
    EXPECT_TRUE(ProgramOptions::parse({"--help"}).help);
}

struct BadLine {
    const char* name;
    std::vector<std::string> arguments;
};

class ProgramOptionsRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(ProgramOptionsRefuses, AMalformedLine) {
    EXPECT_FALSE(ProgramOptions::parse(GetParam().arguments).error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ProgramOptionsRefuses,
    ::testing::Values(BadLine{"Unknown", {"--fast"}}, BadLine{"MissingValue", {"--data-dir"}},
                      BadLine{"EmptyValue", {"--screenshots", ""}}, BadLine{"NotANumber", {"--quit-after", "soon"}},
                      BadLine{"TrailingJunk", {"--quit-after", "3s"}}, BadLine{"Zero", {"--quit-after", "0"}},
                      BadLine{"Negative", {"--quit-after", "-1"}}, BadLine{"Infinite", {"--quit-after", "inf"}},
                      BadLine{"TwoModes", {"--headless", "--screenshots", "out"}},
                      BadLine{"DemoOfTheTour", {"--demo", "--screenshots", "out"}},
                      BadLine{"TourWithADemo", {"--screenshots", "out", "--demo"}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
