/*
 * Turns float amounts into whole parts of a denominator by rounding, and finds the fitting
 * denominator by dividing back and comparing exactly.
 */
#include "game/core/Fractions.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

int Fractions::PartsIn(float amount, int den) {
    return static_cast<int>(std::lround(static_cast<double>(amount) * den));
}

std::string Fractions::Text(int num, int den) { return std::to_string(num) + "/" + std::to_string(den); }

std::string Fractions::SignedText(int num, int den) {
    if (num == 0) return "0";
    // A true minus sign: a hyphen reads as a dash to a child.
    return (num > 0 ? "+" : "\u2212") + Text(std::abs(num), den);
}

int Fractions::DenominatorOf(float amount) {
    // Counting upwards gives the reduced form: 0.75 rounds to 1/1, 2/2 and 2/3, which all differ
    // from it, then matches at 3/4.
    for (int den = 1; den <= kFinest; ++den)
        if (static_cast<float>(PartsIn(amount, den)) / static_cast<float>(den) == amount) return den;
    return kFinest;
}

int Fractions::CommonDenominator(std::span<const float> amounts, int base) {
    int den = std::max(base, 1);
    for (const float amount : amounts) den = std::lcm(den, DenominatorOf(amount));
    return den;
}
