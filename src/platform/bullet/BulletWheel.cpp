// WheelCollider's face: registration and the outputs read between steps.
#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/bullet/BulletWorld.h"

namespace sr {

WheelCollider::~WheelCollider() {
    if (created()) engine().physics().impl().unregisterWheel(*this);
}

void WheelCollider::create() { engine().physics().impl().registerWheel(*this); }

Body* WheelCollider::attachedBody() const { return owningBody(&object()); }

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    // From the mount's current placement (already at the body's latest pose), so
    // the visible wheel never lags the car by a step.
    const Placement& pl = object().placement();
    Quat rot = pl.rotation();
    Vec3 up = rot * Vec3::up();
    float travel = std::isfinite(suspensionDistance) ? std::max(0.0f, suspensionDistance) : 0.0f;
    float steer = std::isfinite(steerAngle) ? steerAngle : 0.0f;
    position = pl.position() + rot * center - up * (travel - std::min(compression_, travel));
    rotation = (rot * Quat::axisAngle(Vec3::up(), steer) * Quat::axisAngle(Vec3::right(), spinDeg_)).normalized();
}

}  // namespace sr
