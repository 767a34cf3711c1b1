// Text broken into lines: at newlines, and between words when a width is given.

#include <gtest/gtest.h>

#include "host/sdl/TextLayout.hpp"

namespace {

using host::Color;
using host::sdl::RichText;
using host::sdl::TextLayout;
using host::sdl::TextLine;

// Ten pixels a byte: widths are easy to reason about.
int tenPerByte(std::string_view s) { return static_cast<int>(s.size()) * 10; }

// Checks how styled runs of text are cut into lines, using a measure of ten pixels a byte in place
// of a font. Each test turns text into runs with RichText, passes them with a width to
// TextLayout::lines, and compares the outcome with the expected lines. This helper joins the
// pieces of each line back into one string, so the comparison ignores how a line is divided by
// colour; the tests look at the pieces themselves where that matters.
std::vector<std::string> texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        std::string t;
        for (const auto& p : line.pieces) t += p.text;
        out.push_back(t);
    }
    return out;
}

struct WrapCase {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksWhereTheWidthEnds) {
    const WrapCase& c = GetParam();
    // A width of 0 means no limit, so only newlines break the text then.
    const auto lines = TextLayout::lines(RichText::plain(c.text, Color::white()), c.width, tenPerByte);
    EXPECT_EQ(texts(lines), c.lines);
    for (const auto& line : lines) {
        // The line's width must agree with its pieces after spaces are dropped at a break, or
        // aligned text would be placed by a wrong width.
        int sum = 0;
        for (const auto& p : line.pieces) sum += p.width;
        EXPECT_EQ(line.width, sum);
    }
}

// With "one two three" at 70, "one two" is 7 bytes and fills the 70 exactly, so "three" goes to
// the next line. "abcdefghij" needs 100 where 50 is given and is still kept whole.
INSTANTIATE_TEST_SUITE_P(
    Texts, Wrapping,
    ::testing::Values(WrapCase{"NoWidthNoBreak", "one two three", 0, {"one two three"}},
                      WrapCase{"FitsExactly", "one two", 70, {"one two"}},
                      WrapCase{"BreaksBetweenWords", "one two three", 70, {"one two", "three"}},
                      WrapCase{"DropsTheSpacesAtTheBreak", "one    two", 50, {"one", "two"}},
                      WrapCase{"LongWordKeepsItsOwnLine", "a abcdefghij b", 50, {"a", "abcdefghij", "b"}},
                      WrapCase{"Newlines", "one\n\ntwo", 0, {"one", "", "two"}},
                      WrapCase{"KeepsLeadingSpaces", "  x", 0, {"  x"}},
                      WrapCase{"DropsTrailingSpaces", "x  ", 0, {"x"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextLayout, NeverBreaksAWordBetweenItsColours) {
    // The visible text "ab cde" needs 60 pixels and 40 are given, so it breaks at the space. "c"
    // and "de" belong to different runs, but no space parts them, so they move down together as
    // two pieces.
    const auto runs = RichText::parse("ab <color=red>c</color>de", Color::white());
    const auto lines = TextLayout::lines(runs, 40, tenPerByte);
    ASSERT_EQ(texts(lines), (std::vector<std::string>{"ab", "cde"}));
    ASSERT_EQ(lines[1].pieces.size(), 2u);
    EXPECT_EQ(lines[1].pieces[0].color, Color::hex(0xFF0000));
    EXPECT_EQ(lines[1].pieces[1].text, "de");
}

}  // namespace
