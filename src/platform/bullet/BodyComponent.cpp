// Body: the component's face. Before the body joins the world its values wait in
// the component; after, they go straight to the Bullet rigid body.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/bullet/BulletWorld.h"

namespace sr {

Body::Body() = default;

Body::~Body() {
    if (!impl_) return;
    // The world reference lives inside impl_, so it is copied out before the reset destroys its
    // holder.
    PhysicsWorldImpl& w = impl_->world;
    impl_.reset();  // leaves the Bullet world
    w.unregisterBody(*this);
}

void Body::create() { engine().physics().impl().registerBody(*this); }

// One warned_ flag serves all the callers: after the first bad value of any kind, later ones are
// dropped silently.
bool Body::finite(Vec3 v, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    if (!warned_) contentError("Body", object().name(), std::string(what) + " is not a finite number; ignored");
    warned_ = true;
    return false;
}

// Null both before impl_ exists and while its rigid body is not built; callers then use the
// pending values.
static btRigidBody* rigidOf(const std::unique_ptr<BodyImpl>& impl) { return impl ? impl->rigid() : nullptr; }

void Body::setMass(float kg) {
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(kg > 0.0f) || !std::isfinite(kg)) {
        contentError("Body", object().name(), "mass " + std::to_string(kg) + " is not positive; kept " + std::to_string(mass_));
        return;
    }
    mass_ = kg;
    // The inertia is derived from the mass, so both are renewed together; an unbuilt body picks up
    // mass_ in buildBody.
    if (rigidOf(impl_)) impl_->applyMassProps();
}

Vec3 Body::velocity() const {
    btRigidBody* rb = rigidOf(impl_);
    return rb ? fromBt(rb->getLinearVelocity()) : pendingV_;
}

void Body::setVelocity(Vec3 v) {
    if (!finite(v, "velocity")) return;
    if (btRigidBody* rb = rigidOf(impl_)) rb->setLinearVelocity(toBt(v));
    else pendingV_ = v;
}

Vec3 Body::angularVelocity() const {
    btRigidBody* rb = rigidOf(impl_);
    return rb ? fromBt(rb->getAngularVelocity()) : pendingW_;
}

void Body::setAngularVelocity(Vec3 w) {
    if (!finite(w, "angular velocity")) return;
    if (btRigidBody* rb = rigidOf(impl_)) rb->setAngularVelocity(toBt(w));
    else pendingW_ = w;
}

// A centre set by hand wins over the volume-weighted one from the colliders; with neither, it is
// the object's origin.
Vec3 Body::centerOfMass() const { return customCom_ ? com_ : (impl_ ? impl_->autoCom : Vec3{}); }

void Body::setCenterOfMass(Vec3 local) {
    if (!finite(local, "centre of mass")) return;
    com_ = local;
    customCom_ = true;
    if (rigidOf(impl_)) impl_->applyComShift();
}

Vec3 Body::worldCenterOfMass() const {
    if (btRigidBody* rb = rigidOf(impl_)) return fromBt(rb->getCenterOfMassPosition());
    const Placement& pl = object().placement();
    return pl.position() + pl.rotation() * centerOfMass();
}

// Every mode becomes an impulse (or a velocity change) for the coming step.
static Vec3 asImpulse(Vec3 f, ForceMode mode, float mass, float dt) {
    // With 1000 kg and a 0.02 s step, an Acceleration of 2 gives 1000 * 0.02 * 2 = 40 N*s, and a
    // VelocityChange of 3 gives 3000 N*s whatever the step.
    switch (mode) {
        case ForceMode::Force: return f * dt;
        case ForceMode::Acceleration: return f * (mass * dt);
        case ForceMode::Impulse: return f;
        case ForceMode::VelocityChange: return f * mass;
    }
    return {};
}

void Body::addForce(Vec3 force, ForceMode mode) {
    if (!finite(force, "force")) return;
    // Calls add up, and each is converted with the mass at the time of the call, so a later
    // setMass does not rescale it.
    impulse_ += asImpulse(force, mode, mass_, clock().physicsStep());
}

void Body::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!finite(force, "force") || !finite(worldPoint, "force position")) return;
    Vec3 j = asImpulse(force, mode, mass_, clock().physicsStep());
    impulse_ += j;
    // Only the lever arm from the centre of mass turns the body: an impulse of 10 along z, applied
    // 2 m along +x from it, adds (0, -20, 0).
    angImpulse_ += cross(worldPoint - worldCenterOfMass(), j);
}

void Body::addTorque(Vec3 torque, ForceMode mode) {
    if (!finite(torque, "torque")) return;
    float dt = clock().physicsStep();
    // Force and Impulse gather as angular impulse, which still depends on the inertia; the other
    // two are changes of angular velocity already and gather apart in dw_.
    switch (mode) {
        case ForceMode::Force: angImpulse_ += torque * dt; break;
        case ForceMode::Impulse: angImpulse_ += torque; break;
        case ForceMode::Acceleration: dw_ += torque * dt; break;
        case ForceMode::VelocityChange: dw_ += torque; break;
    }
}

Vec3 Body::pointVelocity(Vec3 p) const { return velocity() + cross(angularVelocity(), p - worldCenterOfMass()); }

void Body::syncFromPlacement() {
    if (!rigidOf(impl_)) return;  // not built yet: it will start at its placement anyway
    const Placement& pl = object().placement();
    impl_->setFromObjectPose(pl.position(), pl.rotation());
    // Records the local pose just handed to Bullet, as buildBody does, so the two stay in step.
    impl_->written = true;
    impl_->writtenPos = pl.localPosition();
    impl_->writtenRot = pl.localRotation();
}

}  // namespace sr
