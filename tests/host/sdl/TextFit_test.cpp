// A text is fitted to its box: at its size when it fits, smaller down to a floor, then wrapped;
// what cannot fit even so is told.

#include "host/sdl/TextFit.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/sdl/SdlLibraries.hpp"

namespace sdltest {
namespace {

using host::sdl::FittedText;
using host::sdl::TextFit;
using host::sdl::TextKey;

class TextFitTest : public ::testing::Test {
protected:
    TextFitTest() : sdl(false, false) {}

    FittedText fit(std::string text, int boxWidth, int boxHeight, bool wrap = false) {
        TextKey key;
        key.text = std::move(text);
        key.pixelSize = kAsked;
        key.boxWidth = boxWidth;
        key.boxHeight = boxHeight;
        key.wrap = wrap;
        return TextFit::fit(fonts, key);
    }

    static constexpr int kAsked = 40;
    host::sdl::SdlLibraries sdl;
    host::sdl::FontSet fonts;
};

TEST_F(TextFitTest, AFittingTextKeepsItsSizeAndItsInkIsShorterThanItsLines) {
    const FittedText f = fit("Nivel 2", 400, 60);
    ASSERT_NE(f.font, nullptr);
    EXPECT_TRUE(f.fits);
    EXPECT_EQ(f.pixelSize, kAsked);
    EXPECT_EQ(f.lines.size(), 1u);
    EXPECT_GT(f.inkHeight, kAsked / 2);
    EXPECT_LE(f.inkHeight, 60) << "a box as tall as the letters holds them";
}

TEST_F(TextFitTest, ATextTooLongShrinksThenWrapsAtTheFloor) {
    const FittedText asked = fit("Crée un compte", 0, 0);
    ASSERT_GT(asked.width, 0);

    // A little too wide: smaller, still on one line.
    const FittedText smaller = fit("Crée un compte", asked.width * 9 / 10, 60);
    EXPECT_TRUE(smaller.fits);
    EXPECT_LT(smaller.pixelSize, kAsked);
    EXPECT_GE(smaller.pixelSize, TextFit::floorOf(kAsked));
    EXPECT_EQ(smaller.lines.size(), 1u);
    EXPECT_LE(smaller.width, asked.width * 9 / 10);

    // Far too wide for one line even at the floor: two lines at the floor.
    const FittedText wrapped = fit("Crée un compte", asked.width / 2, 200);
    EXPECT_TRUE(wrapped.fits);
    EXPECT_EQ(wrapped.pixelSize, TextFit::floorOf(kAsked));
    EXPECT_EQ(wrapped.lines.size(), 2u);
    EXPECT_LE(wrapped.width, asked.width / 2);
}

TEST_F(TextFitTest, AWrappingTextTooTallForItsBoxShrinks) {
    const std::string words = "Tikchijki chikwase tlapowalli ika kakawatl";
    const FittedText free = fit(words, 300, 0, true);
    ASSERT_GT(free.lines.size(), 1u);
    const FittedText held = fit(words, 300, free.inkHeight * 3 / 4, true);
    EXPECT_TRUE(held.fits);
    EXPECT_LT(held.pixelSize, kAsked);
    EXPECT_LE(held.inkHeight, free.inkHeight * 3 / 4);
}

TEST_F(TextFitTest, WhatCannotFitAtTheFloorIsTold) {
    const FittedText f = fit("Lire les conditions et la politique de confidentialité", 120, 30);
    ASSERT_NE(f.font, nullptr);
    EXPECT_FALSE(f.fits);
    EXPECT_EQ(f.pixelSize, TextFit::floorOf(kAsked));
    EXPECT_EQ(TextFit::floorOf(12), 12) << "a small text is not made smaller still";
}

}  // namespace
}  // namespace sdltest
