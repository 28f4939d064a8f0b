#include "content/proving/Course.h"

#include <algorithm>
#include <cmath>

namespace content::proving {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kWave = 2.0f * kPi / (kRoadZ1 - kRoadZ0);  // rad per m of z

}  // namespace

float smoothstep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float roadX(float z) { return kSwing * std::sin(kWave * (z - kRoadZ0)); }

float roadYaw(float z) {
    float dxdz = kSwing * kWave * std::cos(kWave * (z - kRoadZ0));
    return std::atan2(dxdz, 1.0f) * 180.0f / kPi;
}

float roadDistance(float x, float z) {
    // The curve is gentle, so the nearest point lies within a few metres of z:
    // a coarse scan then a fine one is plenty (and stays well under a millimetre).
    auto d2 = [&](float zz) {
        float dx = x - roadX(zz), dz = z - zz;
        return dx * dx + dz * dz;
    };
    float best = z, bestD = d2(z);
    for (float dz = -40.0f; dz <= 40.0f; dz += 2.0f) {
        float v = d2(z + dz);
        if (v < bestD) bestD = v, best = z + dz;
    }
    for (float dz = -2.0f; dz <= 2.0f; dz += 0.1f) {
        float v = d2(best + dz);
        if (v < bestD) bestD = v, best = best + dz;
    }
    return std::sqrt(bestD);
}

float roadDistanceUpTo(float x, float z, float limit) {
    // The centre line never leaves |x| <= kSwing, so nothing is nearer than this;
    // a metre to spare keeps rounding in the search from mattering.
    float nearest = std::abs(x) - kSwing;
    return nearest > limit + 1.0f ? nearest : roadDistance(x, z);
}

float groundHeight(float x, float z) {
    // Gentle rolling ground away from the road, level on and near it.
    float hills = 1.6f * std::sin(x * 0.045f) * std::cos(z * 0.038f) + 0.8f * std::sin((x + z) * 0.09f);
    const float flatTo = kRoadHalfWidth + kShoulder + 4.0f, hillsFrom = kRoadHalfWidth + 40.0f;
    float away = smoothstep(flatTo, hillsFrom, roadDistanceUpTo(x, z, hillsFrom));
    float h = hills * away;
    // The water hollow: a smooth bowl down to kLakeBottom.
    float r = std::hypot(x - kLakeX, z - kLakeZ);
    if (r < kLakeRadius) {
        float bowl = kLakeBottom * (0.5f + 0.5f * std::cos(kPi * r / kLakeRadius));
        h = std::min(h, bowl);
    }
    // Banks rise at the terrain's edge so a wandering car stays on it.
    float edge = std::max(std::abs(x), std::abs(z));
    h += 8.0f * smoothstep(kSize * 0.5f - 25.0f, kSize * 0.5f - 2.0f, edge);
    return h;
}

}  // namespace content::proving
