// Wheels, first half of the step: settings made safe, weight shares, casts and
// suspension.
#include "platform/bullet/WheelSolver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"

namespace sr {

namespace {

constexpr float kGroundTolerance = 0.01f;  // m past full extension that still counts as touching

}  // namespace

WheelSolver::WheelSolver(PhysicsWorldImpl& world, BodyImpl& body, const std::vector<WheelCollider*>& wheels, float dt)
    : world_(world), body_(body), rb_(*body.rb), dt_(dt) {
    for (WheelCollider* wc : wheels) {
        Wheel w{};
        w.wc = wc;
        settings(w);
        wheels_.push_back(w);
    }
    weightShares();
}

void WheelSolver::settings(Wheel& w) {
    WheelCollider& c = *w.wc;
    std::string bad;
    auto ok = [&](bool good, const char* what) {
        if (!good && bad.empty()) bad = what;
        return good;
    };
    w.r = ok(c.radius > 0.0f && std::isfinite(c.radius), "radius must be positive") ? c.radius : 0.4f;
    float m = ok(c.mass > 0.0f && std::isfinite(c.mass), "mass must be positive") ? c.mass : 20.0f;
    w.inertia = 0.5f * m * w.r * w.r;
    w.travel = ok(c.suspensionDistance >= 0.0f && std::isfinite(c.suspensionDistance),
                  "suspension distance must not be negative") ? c.suspensionDistance : 0.0f;
    const JointSpring& js = c.suspensionSpring;
    w.spring = ok(js.spring >= 0.0f && std::isfinite(js.spring), "spring must not be negative") ? js.spring : 0.0f;
    w.damper = ok(js.damper >= 0.0f && std::isfinite(js.damper), "damper must not be negative") ? js.damper : 0.0f;
    w.target = ok(js.targetPosition >= 0.0f && js.targetPosition <= 1.0f, "target position must be in 0..1")
                   ? js.targetPosition : std::clamp(finiteOr(js.targetPosition, 0.5f), 0.0f, 1.0f);
    w.motor = ok(std::isfinite(c.motorTorque), "motor torque is not a number") ? c.motorTorque : 0.0f;
    w.brake = ok(c.brakeTorque >= 0.0f && std::isfinite(c.brakeTorque), "brake torque must not be negative")
                  ? c.brakeTorque : 0.0f;
    w.steer = ok(std::isfinite(c.steerAngle), "steer angle is not a number") ? c.steerAngle : 0.0f;
    w.bearing = ok(c.wheelDampingRate >= 0.0f && std::isfinite(c.wheelDampingRate), "damping rate must not be negative")
                    ? c.wheelDampingRate : 0.25f;
    w.lift = finiteOr(c.forceAppPointDistance, 0.0f);
    if (!bad.empty() && !c.warned_) {
        contentError("WheelCollider", c.object().name(), bad + "; a safe value stands in");
        c.warned_ = true;
    }
    const Placement& pl = c.object().placement();
    Quat rot = pl.rotation();
    w.mount = pl.position() + rot * c.center;
    w.up = rot * Vec3::up();
    w.forward = rot * Vec3::forward();
}

void WheelSolver::weightShares() {
    // Shares w_i of the body's weight with sum 1 and no moment about the centre of
    // mass (sum w_i x_i = sum w_i z_i = 0, body frame): the least-norm solution,
    // which for two axles is the lever rule, split evenly across each axle. So a
    // car at rest sits at every wheel's target compression.
    size_t n = wheels_.size();
    if (n == 0) return;
    btVector3 com = rb_.getCenterOfMassPosition();
    btMatrix3x3 toBody = rb_.getWorldTransform().getBasis().transpose();
    std::vector<btVector3> a(n);
    for (size_t i = 0; i < n; ++i) {
        btVector3 local = toBody * (toBt(wheels_[i].mount) - com);
        a[i] = btVector3(1.0f, local.x(), local.z());
    }
    auto solve = [&](btVector3 mask) {
        // M = sum a a^T over the kept rows; unused rows become identity.
        btMatrix3x3 m(0, 0, 0, 0, 0, 0, 0, 0, 0);
        for (auto& ai : a) {
            btVector3 v = ai * mask;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) m[r][c] += v[r] * v[c];
        }
        for (int k = 0; k < 3; ++k)
            if (mask[k] == 0.0f) m[k][k] = 1.0f;
        float scale = m[0][0] * (m[1][1] + m[2][2] + 1.0f);
        if (std::fabs(m.determinant()) < 1e-6f * scale * scale) return false;
        btVector3 y = m.inverse() * btVector3(1, 0, 0);
        float sum = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            wheels_[i].share = std::max(0.0f, (a[i] * mask).dot(y));  // a wheel beyond the centre carries nothing
            sum += wheels_[i].share;
        }
        if (!(sum > 0.0f)) return false;
        for (auto& w : wheels_) w.share /= sum;
        return true;
    };
    if (solve({1, 1, 1}) || solve({1, 0, 1}) || solve({1, 1, 0})) return;
    for (auto& w : wheels_) w.share = 1.0f / static_cast<float>(n);
}

btVector3 WheelSolver::relVelocity(const Wheel& w) const {
    btVector3 v = rb_.getVelocityInLocalPoint(w.rel);
    if (w.ground) v -= w.ground->getVelocityInLocalPoint(w.point - w.ground->getCenterOfMassPosition());
    return v;
}

void WheelSolver::push(Wheel& w, const btVector3& j) {
    rb_.applyImpulse(j, w.rel);
    if (w.ground) w.ground->applyImpulse(-j, w.point - w.ground->getCenterOfMassPosition());
}

void WheelSolver::suspension() {
    btVector3 com = rb_.getCenterOfMassPosition();
    btVector3 v0 = rb_.getLinearVelocity(), w0 = rb_.getAngularVelocity();
    Vec3 g = body_.body.useGravity ? world_.gravity : Vec3{};
    float gl = g.length();
    Vec3 gDir = gl > 0.0f ? g / gl : Vec3{};
    float weight = body_.body.mass() * gl;
    for (Wheel& w : wheels_) {
        RaycastHit hit;
        const btCollisionObject* what = nullptr;
        // The cast starts one radius above the mount, so a wheel pushed into the
        // ground (a hard landing) still finds it and its bump stop pushes back out.
        // It also reaches a hair past full extension: a wheel resting exactly there
        // (no travel, no spring) must not flicker between touching and not.
        float head = w.r;
        w.grounded = world_.raycast(w.mount + w.up * head, -w.up, head + w.travel + w.r + kGroundTolerance, hit, &rb_,
                                    &what);
        if (!w.grounded) continue;
        float sunk = w.travel + w.r - (hit.distance - head);  // compression, unclamped
        w.compression = std::clamp(sunk, 0.0f, w.travel);
        w.point = toBt(hit.point);
        w.normal = toBt(hit.normal);
        w.groundObject = hit.object;
        w.ground = nullptr;
        // Bullet hands back const objects; ours are never const, and the ground body is pushed back.
        if (auto* other = const_cast<btRigidBody*>(btRigidBody::upcast(what)); other && other->getInvMass() > 0.0f)
            w.ground = other;
        w.rel = w.point + toBt(w.up) * w.lift - com;

        // Spring rate from the motion at the start of the step, bounded so one step
        // cannot cross the whole travel.
        btVector3 vPoint = v0 + w0.cross(w.rel);
        if (w.ground) vPoint -= w.ground->getVelocityInLocalPoint(w.point - w.ground->getCenterOfMassPosition());
        float rate = -vPoint.dot(toBt(w.up));
        float limit = w.travel / dt_;
        rate = std::clamp(rate, -limit, limit);
        // The wheel's share of the weight is the spring's preload, so the car rests
        // at the target. Without a spring there is no rest position to hold: the
        // preload would only leave the car floating, so it sits on its bump stops.
        float preload = w.spring > 0.0f ? weight * w.share * dot(w.up, -gDir) : 0.0f;
        float f = preload + w.spring * (w.compression - w.target * w.travel) + w.damper * rate;
        w.load = std::max(0.0f, f);
        push(w, w.normal * (w.load * dt_));
        // At full compression the bump stop takes over (in the passes, after the
        // body's own forces, so gravity cannot leak through it).
        w.atStop = sunk >= w.travel;
        w.sink = std::max(0.0f, sunk - w.travel);
        w.stopImpulse = 0.0f;
        if (w.atStop) {
            w.kn = rb_.computeImpulseDenominator(w.rel + com, w.normal);
            if (w.ground) w.kn += w.ground->computeImpulseDenominator(w.point, w.normal);
        }
    }
}

}  // namespace sr
