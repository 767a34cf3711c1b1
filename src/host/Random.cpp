#include "host/Random.hpp"

#include <cmath>

namespace host {

Random::Random() : Random(std::random_device{}()) {}

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::seed(std::uint32_t seed) { engine_.seed(seed); }

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (!(maxInclusive > minInclusive)) return minInclusive;
    // lerp is exact at both ends and stays between them, even when max - min overflows.
    return std::lerp(minInclusive, maxInclusive, value());
}

float Random::value() {
    constexpr double kLargest = static_cast<double>(std::mt19937::max());
    return static_cast<float>(static_cast<double>(engine_()) / kLargest);
}

}  // namespace host
