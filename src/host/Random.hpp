#pragma once
// Uniform random source; seed it in tests so a run can be replayed.

#include <cstdint>
#include <random>

namespace host {

class Random {
public:
    Random();
    explicit Random(std::uint32_t seed);

    void seed(std::uint32_t seed);

    // Never yields maxExclusive; an empty range (max <= min) yields min.
    int range(int minInclusive, int maxExclusive);
    // Both ends can come up; max <= min yields min.
    float range(float minInclusive, float maxInclusive);
    // In [0, 1], both ends included.
    float value();

private:
    std::mt19937 engine_;
};

}  // namespace host
