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
// Per step: cast down D + r from the mount (ignoring the car and triggers);
// spring + damper + the wheel's share of the car's weight push along the ground
// normal (so a car at rest sits at targetPosition); motor, bearing drag and brake
// change the spin; a few passes of tyre impulses, bounded by the friction curves
// (combined slip ellipse) times the tyre load, make the contact roll.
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
