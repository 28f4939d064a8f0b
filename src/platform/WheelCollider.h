#pragma once
// A wheel on a car body: a ray-cast suspension and a slip-based tyre, stepped by
// the physics world just before each library step (our model, not the library's).
//
// The wheel's object is the mount: a child of the Body's object (at any depth),
// whose placement (plus `center`) is the wheel centre at full compression and
// whose up axis is the suspension axis. The car sets steerAngle, motorTorque and
// brakeTorque in its physics step; the next world step applies them:
//
//     wheel.steerAngle = 15;        // degrees, positive turns right (towards +x facing +z)
//     wheel.motorTorque = 2000;     // N*m, positive drives forward
//     wheel.brakeTorque = 0;        // N*m, >= 0
//     float r = wheel.rpm();        // revolutions per minute, positive rolling forward
//     wheel.getWorldPose(pos, rot); // for the visible wheel
//
// Per step:
// - cast along -up from one radius above the mount, reaching D + r below it,
//   ignoring the car and triggers (starting above the mount lets a wheel pushed
//   into the ground by a hard landing still find it);
// - spring + damper + the wheel's share of the car's weight (the spring's preload,
//   so a car at rest sits at targetPosition; none without a spring) push along the
//   ground normal; tyre load = that force plus what the bump stop carries;
// - the body's gravity, forces and drag;
// - spin from motor, bearing drag and brake (a brake never reverses the spin;
//   one that cannot hold the wheel against the road lets it turn with the road);
// - a few passes of tyre impulses and bump stops: each tyre asks for the impulse
//   that makes its contact roll without slip, bounded by the friction curves at
//   the current slips times the load, the pair kept inside the friction ellipse
//   by moving it to the ellipse's nearest point.
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/PhysicsTypes.h"

namespace sr {

class Body;
struct WheelSolver;

class WheelCollider : public Component {
public:
    WheelCollider() = default;
    ~WheelCollider() override;
    std::string_view componentName() const override { return "WheelCollider"; }
    void create() override;

    // Settings.
    Vec3 center{};                    // m, mount offset in the wheel object's frame
    float radius = 0.4f;              // m
    float mass = 20.0f;               // kg; spin inertia 1/2 m r^2
    float wheelDampingRate = 0.25f;   // bearing drag, N*m*s
    float suspensionDistance = 0.3f;  // m of travel
    float forceAppPointDistance = 0.0f;  // m above the contact where tyre forces act (roll factor)
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction{0.2f, 1.0f, 0.6f, 0.75f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.15f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Driver inputs, applied by the next world step.
    float motorTorque = 0.0f;  // N*m
    float brakeTorque = 0.0f;  // N*m, magnitude
    float steerAngle = 0.0f;   // degrees about the wheel's up axis

    // Outputs of the latest step.
    float rpm() const { return omega_ * 60.0f / (2.0f * kPi); }
    float angularVelocity() const { return omega_; }  // rad/s
    bool isGrounded() const { return grounded_; }
    float compression() const { return compression_; }  // m, 0..suspensionDistance
    // false (hit left as it was) while the wheel is in the air.
    bool getGroundHit(WheelHit& hit) const;
    // The wheel centre and rotation (mount rotation * steer * spin) in the world,
    // from the body's current pose.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    // The Body this wheel pushes, or nullptr when it has none (logged once).
    Body* attachedBody() const;

private:
    friend struct WheelSolver;
    friend class PhysicsWorldImpl;
    float omega_ = 0.0f;         // spin, rad/s
    float spinDeg_ = 0.0f;       // accumulated spin angle, degrees 0..360
    float compression_ = 0.0f;   // m
    bool grounded_ = false;
    WheelHit hit_;
    bool warned_ = false;        // bad settings logged once
};

}  // namespace sr
