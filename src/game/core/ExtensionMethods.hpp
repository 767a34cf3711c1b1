#pragma once
// Companion of the level catalogue: the Cartesian product of lists of fractions.

#include <vector>

#include "game/core/LevelManager.hpp"
#include "host/Generator.hpp"

class ExtensionMethods {
public:
    // One equivalent chosen per list, the first list's choice varying slowest. No lists give one
    // empty sequence; any empty list gives nothing. The lists are copied at the call (so a
    // temporary argument cannot dangle) and combined while the product is enumerated.
    static host::Generator<std::vector<LevelManager::Fraction>> CartesianProduct(
        std::vector<std::vector<LevelManager::Fraction>> sequences);
};
