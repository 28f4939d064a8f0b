#pragma once
// The game's one random generator. Seedable, so a headless run with a seed is
// repeatable; the draw does not depend on the standard library's distributions.
#include <cstdint>
#include <random>

namespace sr {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed) { setSeed(seed); }
    void setSeed(uint64_t seed) { gen_.seed(seed); }
    // Uniform integer in [lo, hiExclusive); lo when the range is empty.
    int range(int lo, int hiExclusive);
    // Uniform float in [lo, hi].
    float rangeFloat(float lo, float hi);

private:
    std::mt19937_64 gen_;
};

}  // namespace sr
