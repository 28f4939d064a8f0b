#pragma once
// Plain records of the physics facilities: suspension spring, tyre friction
// curve, force modes and hit reports. No behaviour beyond the curve's shape.
#include <cmath>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace sr {

class SceneObject;

// Suspension spring of a wheel. The spring pulls the wheel towards
// targetPosition x suspensionDistance of compression (0 = fully extended,
// 1 = fully compressed).
struct JointSpring {
    float spring = 35000.0f;        // N/m
    float damper = 4500.0f;         // N*s/m
    float targetPosition = 0.5f;    // 0..1 of the suspension distance
};

// Tyre friction as a function of slip, as a friction coefficient (times tyre
// load gives force). Forward slip is a slip ratio, sideways slip an angle in
// radians. Rises from 0 to the extremum, eases to the asymptote, stays there.
struct WheelFrictionCurve {
    float extremumSlip = 0.2f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.6f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;  // multiplies every value of the curve

    // The coefficient at `slip` before stiffness; odd in slip, reported as magnitude.
    float evaluate(float slip) const {
        float s = std::fabs(slip);
        if (!(extremumSlip > 0.0f)) return asymptoteValue;  // degenerate curve: flat
        if (s < extremumSlip) {
            // u(2 - u): slope 2 V_e / s_e at zero, flat at the extremum.
            float u = s / extremumSlip;
            return extremumValue * u * (2.0f - u);
        }
        if (s < asymptoteSlip) {
            // Smoothstep between the two points keeps the curve's slope continuous.
            float w = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
            return extremumValue + (asymptoteValue - extremumValue) * (3.0f * w * w - 2.0f * w * w * w);
        }
        return asymptoteValue;
    }
};

// How Body::addForce interprets its vector.
enum class ForceMode {
    Force,           // N, over the coming physics step
    Acceleration,    // m/s^2, over the coming step, whatever the mass
    Impulse,         // N*s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Where a wheel touches the ground, from its latest physics step.
struct WheelHit {
    Vec3 point;           // world contact point
    Vec3 normal;          // ground normal
    Vec3 forwardDir;      // tyre's rolling direction on the ground
    Vec3 sidewaysDir;     // tyre's right on the ground
    float force = 0.0f;   // suspension force = tyre load, N
    float forwardSlip = 0.0f;   // slip ratio, positive when the tyre spins faster than the ground
    float sidewaysSlip = 0.0f;  // slip angle, radians, positive when sliding to the right
    Ref<SceneObject> collider;  // the object of the collider under the wheel
};

// What a ray or sweep looks for. Triggers are never hit.
enum class QueryTargets {
    BodiesAndStatics,  // rigid bodies and static colliders
    Statics,           // static colliders only: terrain, walls, props (no body, however still)
};

// A ray or sweep that hit something.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;  // m from the origin
    Ref<SceneObject> object;
};

}  // namespace sr
