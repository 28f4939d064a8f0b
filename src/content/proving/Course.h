#pragma once
// The proving ground's layout as plain numbers, shared by the terrain painter,
// the props and the tests.
#include <vector>

#include "platform/Math.h"

namespace content::proving {

inline constexpr float kSize = 400.0f;        // m, square terrain side
inline constexpr float kHeightRange = 40.0f;  // m, full height of the terrain
inline constexpr float kBaseY = -20.0f;       // m, world height of normalized height 0
inline constexpr int kHeightRes = 257;        // height samples per side (1.56 m cells)
inline constexpr int kAlphaRes = 256;         // weight-map cells per side
inline constexpr float kRoadHalfWidth = 5.0f; // m, paved from the centre line
inline constexpr float kShoulder = 3.0f;      // m of dirt beside the paving

// Road centre line: one full sine period across z, so it swings right, then
// left: x = kSwing * sin(2 pi (z - kRoadZ0) / (kRoadZ1 - kRoadZ0)). The
// tightest bend has a radius of about 100 m.
inline constexpr float kSwing = 30.0f;
inline constexpr float kRoadZ0 = -185.0f;
inline constexpr float kRoadZ1 = 185.0f;

// Where along z the car starts and the gates stand.
inline constexpr float kStartZ = -172.0f;
inline constexpr float kGateZ[7] = {-155.0f, -100.0f, -50.0f, 0.0f, 50.0f, 100.0f, 155.0f};  // Start, Point1..5, Finish
inline constexpr const char* kGateNames[7] = {"Start", "Point1", "Point2", "Point3", "Point4", "Point5", "Finish"};

// The water hollow and the roll-over ramp, well off the road.
inline constexpr float kLakeX = 62.0f, kLakeZ = 0.0f;
inline constexpr float kLakeRadius = 24.0f;   // m, where the bowl meets the ground
inline constexpr float kLakeBottom = -11.0f;  // m, world height of the deepest point
inline constexpr float kWaterY = -4.0f;       // m, world height of the water surface
inline constexpr float kRampX = -45.0f, kRampZ = -70.0f;  // foot of the ramp (its centre line)
inline constexpr float kRampLength = 9.0f, kRampWidth = 2.2f, kRampHeight = 2.6f;  // m

// 0 below e0, 1 above e1, a smooth S between (both ends with zero slope).
float smoothstep(float e0, float e1, float x);

float roadX(float z);
// Heading of the road at z, degrees about y (0 = +z, positive turns toward +x).
float roadYaw(float z);
// Horizontal distance from (x, z) to the road's centre line, m.
float roadDistance(float x, float z);
// The same where it is under `limit`; farther off, some distance of at least
// `limit`, found without the search (which is most of the painting's time). For
// blends that are settled `limit` from the road.
float roadDistanceUpTo(float x, float z, float limit);
// World height of the ground at (x, z) before the terrain's sampling (the painter's model).
float groundHeight(float x, float z);

}  // namespace content::proving
