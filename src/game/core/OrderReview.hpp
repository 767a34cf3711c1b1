#pragma once
// A served order compared flavour by flavour: what the customer asked, what the sliders poured in
// the slider's own parts, the glass's total against the goal, and each flavour's hint in the
// child's words.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/core/LanguageManager.hpp"
#include "game/core/LevelManager.hpp"

class OrderReview {
public:
    enum class Verdict { JustRight, TooMuch, TooLittle };

    struct Flavour {
        int flavour = 0;
        LevelManager::Fraction asked;  // as the order wrote it
        bool hidden = false;           // the order showed a question mark for it
        float poured = 0;              // the amount its slider set
        int grid = 8;                  // the parts its slider counts in
        int askedParts = 0;            // the asked amount in those parts
        int pouredParts = 0;
        Verdict verdict = Verdict::JustRight;
    };

    std::vector<Flavour> flavours;
    float goal = 0;

    // Judged as the order check judges: an amount is right only when it equals the ordered value.
    static OrderReview Of(const std::vector<LevelManager::Fraction>& asked, std::span<const float> poured,
                          std::span<const int> quantities, int unknown, float goal);
    // The order being served, from the game controller's record and the level's sets; none once
    // its set has left the sets (a right order takes it away).
    static std::optional<OrderReview> OfCurrentOrder();

    bool Wrong() const { return FirstWrong() != nullptr; }
    std::vector<float> Poured() const;
    // The denominator the customer's fractions, as written, and the goal are written in together.
    int OrderedParts() const;
    const Flavour* FirstWrong() const;
    // "Too much vanilla: 4/8 is more than 2/8", both amounts in the slider's parts.
    static std::string Hint(const Flavour& flavour, const LanguageManager& language);
};
