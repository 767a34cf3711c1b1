#pragma once
// Amounts as a child reads them: whole parts of a denominator ("3/8"), the parts a slider's grid
// counts in, and the denominator an amount is written in.

#include <span>
#include <string>

class Fractions {
public:
    // The largest denominator an amount of the game is written in: eighths and sixths together.
    static constexpr int kFinest = 24;

    // The parts of a slider's grid for an order's quantity (1 sixths, any other eighths).
    static int GridOf(int quantity) { return quantity == 1 ? 6 : 8; }
    // How many parts of 1/den make `amount`, to the nearest.
    static int PartsIn(float amount, int den);
    // "3/8"; with a sign, "+3/8" or "−3/8" (and "0" for nothing).
    static std::string Text(int num, int den);
    static std::string SignedText(int num, int den);
    // The smallest denominator up to kFinest in which `amount` is a whole number of parts
    // (compared in single precision, as the order check compares), or kFinest when none is.
    static int DenominatorOf(float amount);
    // The smallest multiple of `base` that writes every one of `amounts` whole.
    static int CommonDenominator(std::span<const float> amounts, int base = 1);
};
