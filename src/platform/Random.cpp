/*
 * Turns raw 64-bit draws from the shared generator into bounded integers and floats.
 */
#include "platform/Random.h"

namespace sr {

int Random::range(int lo, int hiExclusive) {
    if (hiExclusive <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hiExclusive) - lo);
    // Rejection sampling: no modulo bias.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v;
    do v = gen_(); while (v >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(v % span));
}

float Random::rangeFloat(float lo, float hi) {
    // The top 53 bits times 2^-53 give u below 1; rounding to float can still yield hi.
    double u = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
    return static_cast<float>(lo + (hi - lo) * u);
}

}  // namespace sr
