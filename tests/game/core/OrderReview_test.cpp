// A served order told flavour by flavour, in the parts of each slider, with the child's hint.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/core/Fractions.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/LevelManager.hpp"
#include "game/core/OrderReview.hpp"
#include "game/support/GameState.hpp"

namespace {

using F = LevelManager::Fraction;
using Verdict = OrderReview::Verdict;

// Holds just the texts a hint is built from. The two flavour lists differ in their capitals, so a
// test can tell which one a hint took its name from.
LanguageManager english() {
    LanguageManager texts;
    texts.Flavors = {"Strawberry", "Vanilla", "Chocolate", "Mint"};
    texts.FlavorsInHints = {"strawberry", "vanilla", "chocolate", "mint"};
    texts.TooMuch = "Too much {flavor}: {poured} is more than {asked}";
    texts.TooLittle = "Not enough {flavor}: {poured} is less than {asked}";
    texts.JustRight = "Just right!";
    return texts;
}

// One flavour of an order: the amount asked and the amount poured go in, the verdict and the
// finished hint are expected out.
struct FlavourCase {
    const char* what;
    F asked;
    int quantity;  // the order's slider grid: 1 sixths, 2 halves on eighths, 0 eighths
    float poured;
    Verdict verdict;
    std::string hint;
};

using OrderReviewTest = testsupport::GameTest;

// Both amounts are turned into parts of the slider's grid before they are compared and told. With
// 1/2 asked on the eighths grid and 0.375 poured, that is 4 parts against 0.375 * 8 = 3, so the
// hint says 3/8 is less than 4/8 and never mentions halves.
TEST_F(OrderReviewTest, EachFlavourIsToldInItsSlidersPartsWithItsHint) {
    const FlavourCase cases[] = {
        {"more eighths", {2, 8}, 0, 0.5f, Verdict::TooMuch, "Too much strawberry: 4/8 is more than 2/8"},
        {"a half on the eighths grid",
         {1, 2},
         2,
         0.375f,
         Verdict::TooLittle,
         "Not enough strawberry: 3/8 is less than 4/8"},
        {"quarters as eighths", {3, 4}, 0, 1.0f, Verdict::TooMuch, "Too much strawberry: 8/8 is more than 6/8"},
        {"thirds as sixths", {1, 3}, 1, 1.0f / 6.0f, Verdict::TooLittle, "Not enough strawberry: 1/6 is less than 2/6"},
        {"two sixths poured as a third", {2, 6}, 1, 1.0f / 3.0f, Verdict::JustRight, "Just right!"},
        {"nothing poured", {1, 8}, 0, 0.0f, Verdict::TooLittle, "Not enough strawberry: 0/8 is less than 1/8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::array<float, 1> poured{c.poured};
        const std::array<int, 1> quantities{c.quantity};
        // The fourth argument is the place of the hidden flavour. Here it is the only flavour, and
        // its hint is expected in full all the same.
        const OrderReview review = OrderReview::Of({c.asked}, poured, quantities, 0, 1.0f);
        ASSERT_EQ(review.flavours.size(), 1u);
        const auto& f = review.flavours[0];
        EXPECT_EQ(f.verdict, c.verdict);
        EXPECT_EQ(review.Wrong(), c.verdict != Verdict::JustRight);
        EXPECT_EQ(OrderReview::Hint(f, english()), c.hint);
    }
}

TEST_F(OrderReviewTest, TheHintNamesTheFlavourAsASentenceDoesAndEveryPlaceItIsAsked) {
    LanguageManager texts = english();
    // The flavour stands twice and the amounts come first, so filling in only the first place, or
    // relying on a fixed order, would fail.
    texts.TooMuch = "{poured} > {asked}: {flavor}, {flavor}!";
    // Against 1/8, 1/4 and 5/8 these are 2/8 (too much), 2/8 (right) and 6/8 (too much). Two
    // flavours are wrong, and FirstWrong must give the one with the lower index.
    const std::array<float, 3> poured{0.25f, 0.25f, 0.75f};
    const std::array<int, 3> quantities{0, 0, 0};
    const OrderReview review = OrderReview::Of({{1, 8}, {1, 4}, {5, 8}}, poured, quantities, 1, 1.0f);
    EXPECT_EQ(OrderReview::Hint(review.flavours[2], texts), "6/8 > 5/8: chocolate, chocolate!");
    EXPECT_TRUE(review.flavours[1].hidden);
    EXPECT_FALSE(review.flavours[2].hidden);
    ASSERT_NE(review.FirstWrong(), nullptr);
    EXPECT_EQ(review.FirstWrong()->flavour, 0);
    // Without a name for sentences, the order's own name stands in.
    texts.FlavorsInHints.clear();
    EXPECT_EQ(OrderReview::Hint(review.flavours[2], texts), "6/8 > 5/8: Chocolate, Chocolate!");
}

// The review is built from static game state: index picks the set, order holds its amounts, values
// what was poured, quantities the grids and unknown the hidden flavour.
TEST_F(OrderReviewTest, TheCurrentOrderIsReadFromTheGameControllerWhileItsSetIsThere) {
    LevelManager::n_machines = 3;
    LevelManager::goalValue = 1.0f;
    // The second set is the first one reversed. It matters once the first is erased and index 0
    // points at it.
    LevelManager::selectedFractionsList = {{{1, 2}, {1, 3}, {1, 6}}, {{1, 6}, {1, 3}, {1, 2}}};
    GameManager::index = 0;
    GameManager::order = {0.5f, 1.0f / 3.0f, 1.0f / 6.0f};
    GameManager::quantities = {2, 1, 1};
    // There are four values but three machines, and the review must have three flavours. The
    // second value, 0.5, is 3 of 6 parts where 1/3 asks for 2, hence too much.
    GameManager::values = {0.5f, 0.5f, 1.0f / 6.0f, 0};
    GameManager::unknown = 2;
    const auto review = OrderReview::OfCurrentOrder();
    ASSERT_TRUE(review.has_value());
    ASSERT_EQ(review->flavours.size(), 3u);
    EXPECT_EQ(review->flavours[1].asked, (F{1, 3}));
    EXPECT_EQ(review->flavours[1].grid, 6);
    EXPECT_EQ(review->flavours[1].pouredParts, 3);
    EXPECT_EQ(review->flavours[1].verdict, Verdict::TooMuch);
    EXPECT_EQ(review->flavours[0].grid, 8);
    EXPECT_TRUE(review->flavours[2].hidden);
    // Over the common denominator 6, the amounts 1/2, 1/3 and 1/6 are 3, 2 and 1 parts, which add
    // up to 6.
    EXPECT_EQ(review->OrderedParts(), 6);

    // A right order takes its set away; the set now at that place is another order's.
    LevelManager::selectedFractionsList.erase(LevelManager::selectedFractionsList.begin());
    // Index 0 now finds 1/6, 1/3, 1/2 while order still holds 1/2, 1/3, 1/6. The set no longer
    // belongs to the order, so there is no review rather than one against the wrong amounts.
    EXPECT_FALSE(OrderReview::OfCurrentOrder().has_value());
}

struct DenominatorCase {
    std::vector<float> amounts;
    int base;
    int expected;
};

// The result holds every amount as a whole number of parts: 0.375 and 1/6 need 24, as 9/24 and
// 4/24. The base keeps it from getting smaller, so 0.5 with base 4 gives 4 and not 2. Zero and
// whole amounts ask for nothing beyond 1, and amounts above 1 count too: 1.5 and 0.25 are 6/4 and
// 1/4.
TEST(FractionsTest, AmountsAreWrittenInTheSmallestDenominatorThatHoldsThemAll) {
    const DenominatorCase cases[] = {
        {{0.5f, 0.25f, 0.125f}, 1, 8},
        {{0.5f, 1.0f / 3.0f, 1.0f / 6.0f}, 1, 6},
        {{0.375f, 1.0f / 6.0f}, 1, 24},
        {{1.0f, 0.0f}, 1, 1},
        {{0.5f}, 4, 4},
        {{1.5f, 0.25f}, 1, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(Fractions::CommonDenominator(c.amounts, c.base), c.expected);
    EXPECT_EQ(Fractions::DenominatorOf(2.0f / 4.0f), 2);
    EXPECT_EQ(Fractions::SignedText(4, 8), "+4/8");
    // The sign is the minus character U+2212, not a hyphen. The escape takes exactly four hex
    // digits, so the 2 after it already belongs to "2/6".
    EXPECT_EQ(Fractions::SignedText(-2, 6), "\u22122/6");
    EXPECT_EQ(Fractions::SignedText(0, 8), "0");
}

}  // namespace
