/*
 * Runs UnescapeXML over a table of inputs and expected texts, covering the five predefined XML
 * entities, plain text and nested escapes.
 */
#include "companion/localization/StringExtensions.hpp"

#include <gtest/gtest.h>

namespace {

using Orvex::Framework::Localization::StringExtensions;

TEST(StringExtensions, UnescapeXMLDecodesEachEntityOnceWithTheAmpersandLast) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The last row lacks its semicolon, so it is no entity and must come back unchanged.
    const Case cases[] = {
        {"", ""},
        {"no entities & such", "no entities & such"},
        {"&apos;&quot;&gt;&lt;&amp;", "'\"><&"},
        {"Tom &amp; Jerry &lt;3", "Tom & Jerry <3"},
        // The ampersand comes last, so a doubly escaped entity keeps one level.
        {"&amp;lt;", "&lt;"},
        {"&amp;amp;", "&amp;"},
        {"&lt;&lt;&gt;&gt;", "<<>>"},
        {"&amp", "&amp"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringExtensions::UnescapeXML(c.in), c.out) << c.in;
}

}  // namespace
