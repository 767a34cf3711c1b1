/*
 * Converts one small Markdown page and compares the whole text: wrapped lines, even an unindented
 * one after a bullet, join with a space, and a link becomes its label with the address in
 * brackets.
 */
#include <gtest/gtest.h>

#include "service/MarkdownText.hpp"

namespace {

TEST(MarkdownText, GivesThePanelPlainTextWithParagraphsJoined) {
    const char* markdown = R"(# Privacy notice

Fraction Shake is a **game**
for learning fractions.

## What is kept

- The user name, and
  the age.
- Sessions, see [the site](https://example.com/privacy).
Last line.
)";
    EXPECT_EQ(service::MarkdownText::plain(markdown),
              "Privacy notice\n\n"
              "Fraction Shake is a game for learning fractions.\n\n"
              "What is kept\n\n"
              "• The user name, and the age.\n"
              "• Sessions, see the site (https://example.com/privacy). Last line.");
}

}  // namespace
