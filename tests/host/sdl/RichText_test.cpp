// The colour markup of the console's lines and of rich labels.

#include <gtest/gtest.h>

#include "host/sdl/RichText.hpp"

namespace {

using host::Color;
using host::sdl::RichText;
using host::sdl::TextRun;

// Parsing turns marked-up text into an ordered list of runs, each with its text and final colour.
// Text outside any tag takes the base colour passed in, and a closing tag returns to the colour
// around it, so tags nest. What is not a valid tag stays in the text as written.
constexpr Color kBase = Color::hex(0x112233);
constexpr Color kCyan = Color::hex(0x00FFFF);
constexpr Color kRed = Color::hex(0xFF0000);

struct MarkupCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(Markup, SplitsTheTextIntoColouredRuns) { EXPECT_EQ(RichText::parse(GetParam().text, kBase), GetParam().runs); }

// Text kept literally joins its neighbours in a single run, and a refused opening tag leaves its
// closing tag literal too. Short hex doubles each digit, so #f00 equals #FF0000. Empty text gives
// no runs, not one empty run.
INSTANTIATE_TEST_SUITE_P(
    Texts, Markup,
    ::testing::Values(
        MarkupCase{"Plain", "Session started", {{"Session started", kBase}}},
        MarkupCase{"NamedColour", "<color=cyan>Application pause True</color>", {{"Application pause True", kCyan}}},
        MarkupCase{"AroundPlainText", "a <color=#FF0000>b</color> c", {{"a ", kBase}, {"b", kRed}, {" c", kBase}}},
        MarkupCase{"Nested", "<color=red>x<color=cyan>y</color>z</color>", {{"x", kRed}, {"y", kCyan}, {"z", kRed}}},
        MarkupCase{"ShortHexAndAlpha",
                   "<color=#f00>r</color><color=#00FFFF80>h</color>",
                   {{"r", kRed}, {"h", Color::hex(0x00FFFF, 128.0f / 255)}}},
        MarkupCase{"UnclosedRunsToTheEnd", "<color=red>to the end", {{"to the end", kRed}}},
        MarkupCase{"StrayCloseStays", "a</color>b", {{"a</color>b", kBase}}},
        MarkupCase{"UnknownTagStays", "<b>bold</b>", {{"<b>bold</b>", kBase}}},
        MarkupCase{"BadColourStays", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase}}},
        MarkupCase{"LoneBracketsStay", "1 < 2 and 3 > 2 <", {{"1 < 2 and 3 > 2 <", kBase}}},
        MarkupCase{"Empty", "", {}}),
    [](const auto& test) { return std::string(test.param.name); });

// The two alphas multiply: 0x80 is 128 / 255, about 0.502, and half of that is 0.251, within the
// tolerance of 0.25.
TEST(RichText, AColoursOwnAlphaStillFadesWithTheText) {
    const auto runs = RichText::parse("<color=#FF000080>x</color>", Color::hex(0xFFFFFF, 0.5f));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_NEAR(runs[0].color.a, 0.25f, 1e-3);
}

}  // namespace
