/*
 * Compares what was poured with what was ordered, flavour by flavour, and words the result for the
 * player. OfCurrentOrder checks the game's shared state and passes it to Of, which fills in one
 * entry per flavour with its verdict. OrderedParts, FirstWrong and Hint then work on that finished
 * review without going back to the order.
 */
#include "game/core/OrderReview.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <numeric>
#include <utility>

#include "game/core/Fractions.hpp"
#include "game/core/GameManager.hpp"
#include "game/languages/TextMarks.hpp"

namespace {

float valueOf(const LevelManager::Fraction& f) { return static_cast<float>(f.num) / static_cast<float>(f.den); }

}  // namespace

OrderReview OrderReview::Of(const std::vector<LevelManager::Fraction>& asked, std::span<const float> poured,
                            std::span<const int> quantities, int unknown, float goal) {
    OrderReview review;
    review.goal = goal;
    // Stops at the shorter list, so no flavour is judged without both amounts.
    for (std::size_t i = 0; i < asked.size() && i < poured.size(); ++i) {
        Flavour f;
        f.flavour = static_cast<int>(i);
        f.asked = asked[i];
        f.hidden = f.flavour == unknown;
        f.poured = poured[i];
        // A flavour without a quantity is given 0 to choose its grid by.
        f.grid = Fractions::GridOf(i < quantities.size() ? quantities[i] : 0);
        f.askedParts = Fractions::PartsIn(valueOf(f.asked), f.grid);
        f.pouredParts = Fractions::PartsIn(f.poured, f.grid);
        const float ordered = valueOf(f.asked);
        // The verdict compares the floats themselves, not the rounded-looking parts: an order of
        // 1/3 is met only by the same float that 1 / 3 gives here.
        f.verdict = f.poured > ordered   ? Verdict::TooMuch
                    : f.poured < ordered ? Verdict::TooLittle
                                         : Verdict::JustRight;
        review.flavours.push_back(f);
    }
    return review;
}

// Gives nullopt unless the index, the list sizes and the order all agree.
std::optional<OrderReview> OrderReview::OfCurrentOrder() {
    const auto& sets = LevelManager::selectedFractionsList;
    const auto machines = static_cast<std::size_t>(std::max(LevelManager::n_machines, 0));
    if (GameManager::index < 0 || static_cast<std::size_t>(GameManager::index) >= sets.size()) return std::nullopt;
    const auto& set = sets[static_cast<std::size_t>(GameManager::index)];
    // These sizes cover the reads below: the first `machines` places of the set, the order and the
    // poured values.
    if (set.size() < machines || GameManager::order.size() < machines || machines > GameManager::values.size())
        return std::nullopt;
    // The set at the index must be the one the order was made from; otherwise the review would
    // show fractions the player was not asked for.
    for (std::size_t i = 0; i < machines; ++i)
        if (valueOf(set[i]) != GameManager::order[i]) return std::nullopt;
    const std::vector<LevelManager::Fraction> asked(set.begin(), set.begin() + static_cast<std::ptrdiff_t>(machines));
    return Of(asked, std::span<const float>(GameManager::values.data(), machines), GameManager::quantities,
              GameManager::unknown, LevelManager::goalValue);
}

std::vector<float> OrderReview::Poured() const {
    std::vector<float> poured;
    for (const Flavour& f : flavours) poured.push_back(f.poured);
    return poured;
}

// A common denominator of the goal and the ordered amounts: starting from 2, denominators 3 and 4
// give 6 and then 12. The lower bound of 1 keeps a zero denominator from turning the result into
// 0.
int OrderReview::OrderedParts() const {
    int parts = Fractions::DenominatorOf(goal);
    for (const Flavour& f : flavours) parts = std::lcm(parts, std::max(f.asked.den, 1));
    return parts;
}

// The pointer leads into `flavours`, so it is valid only while this review lives and the list is
// unchanged.
const OrderReview::Flavour* OrderReview::FirstWrong() const {
    for (const Flavour& f : flavours)
        if (f.verdict != Verdict::JustRight) return &f;
    return nullptr;
}

std::string OrderReview::Hint(const Flavour& flavour, const LanguageManager& language) {
    std::string name = TextMarks::Item(language.FlavorsInHints, flavour.flavour);
    // The plain name fills in where the list for hints has none.
    if (name.empty()) name = TextMarks::Item(language.Flavors, flavour.flavour);
    // Both amounts are written on the same grid, so the player can compare them directly.
    const std::array<std::pair<const char*, std::string>, 3> values{
        std::pair{"flavor", name}, std::pair{"poured", Fractions::Text(flavour.pouredParts, flavour.grid)},
        std::pair{"asked", Fractions::Text(flavour.askedParts, flavour.grid)}};
    switch (flavour.verdict) {
        case Verdict::TooMuch: return TextMarks::Fill(language.TooMuch, values);
        case Verdict::TooLittle: return TextMarks::Fill(language.TooLittle, values);
        case Verdict::JustRight: break;
    }
    return TextMarks::Fill(language.JustRight, values);
}
