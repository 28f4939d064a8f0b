// Wheels, second half of the step: spin, slip, grip and the tyre impulses.
#include "platform/bullet/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"

namespace sr {

namespace {

constexpr int kPasses = 10;            // Gauss-Seidel passes over the grounded wheels
constexpr float kMaxSpin = 200.0f;     // rad/s
constexpr float kMinSlipSpeed = 0.5f;  // m/s, floor of the slip denominators
constexpr float kStaticSlip = 0.1f;    // m/s, below this the tyre has at least its peak grip
constexpr float kStopRecovery = 0.2f;  // share of a bump-stop overshoot undone per step
constexpr float kStopSlop = 0.005f;    // m of overshoot left alone, so resting on the stop is still

// Keeps (x, y) inside the friction ellipse (x/ax)^2 + (y/ay)^2 <= 1 by moving it
// to the nearest point of the ellipse. Scaling both towards the origin would let
// a tiny demand on an axis with tiny grip (sideways, while sliding straight)
// wipe out the grip of the other; the nearest point keeps each axis's share.
void clampEllipse(float& x, float& y, float ax, float ay) {
    ax = std::max(0.0f, ax);
    ay = std::max(0.0f, ay);
    if (ax <= 1e-9f || ay <= 1e-9f) {  // a segment
        x = std::clamp(x, -ax, ax);
        y = std::clamp(y, -ay, ay);
        return;
    }
    float qx = x / ax, qy = y / ay;
    if (qx * qx + qy * qy <= 1.0f) return;
    // Nearest point: (a^2 x / (a^2 + t), b^2 y / (b^2 + t)) with t >= 0 the root of
    // g(t) = (a x / (a^2 + t))^2 + (b y / (b^2 + t))^2 - 1. g falls and is convex, so
    // Newton's steps from t = 0 approach the root from below without overshooting.
    float a2 = ax * ax, b2 = ay * ay, t = 0.0f;
    for (int i = 0; i < 20; ++i) {
        float px = ax * x / (a2 + t), py = ay * y / (b2 + t);
        float g = px * px + py * py - 1.0f;
        if (g <= 1e-6f) break;
        float dg = -2.0f * (px * px / (a2 + t) + py * py / (b2 + t));
        t -= g / dg;
    }
    x = a2 * x / (a2 + t);
    y = b2 * y / (b2 + t);
    qx = x / ax;
    qy = y / ay;
    float q = qx * qx + qy * qy;  // what Newton left over, at most a hair
    if (q > 1.0f) {
        float k = 1.0f / std::sqrt(q);
        x *= k;
        y *= k;
    }
}

float grip(const WheelFrictionCurve& c, float slip, bool staticGrip) {
    float stiff = finiteOr(c.stiffness, 0.0f);
    float mu = finiteOr(c.evaluate(slip), 0.0f) * stiff;
    if (staticGrip) mu = std::max(mu, finiteOr(c.extremumValue, 0.0f) * stiff);
    return std::max(0.0f, mu);
}
}  // namespace

void WheelSolver::tyres() {
    btVector3 com = rb_.getCenterOfMassPosition();
    for (Wheel& w : wheels_) {
        WheelCollider& c = *w.wc;
        // Spin: motor, bearing drag, then a brake that stops the wheel but never reverses it.
        float omega = c.omega_ + w.motor * dt_ / w.inertia;
        omega /= 1.0f + w.bearing * dt_ / w.inertia;
        w.locked = false;
        w.reserve = 0.0f;
        if (w.brake > 0.0f) {
            float hold = std::fabs(omega) * w.inertia / dt_;  // torque that stops it this step
            if (w.brake >= hold) {
                w.locked = true;
                w.reserve = w.brake - hold;
                omega = 0.0f;
            } else {
                omega -= std::copysign(w.brake * dt_ / w.inertia, omega);
            }
        }
        c.omega_ = std::clamp(omega, -kMaxSpin, kMaxSpin);
        w.kx = 0.0f;
        if (!w.grounded) continue;

        // Tyre axes on the ground plane.
        Vec3 steered = Quat::axisAngle(w.up, w.steer) * w.forward;
        btVector3 f = toBt(steered);
        f -= w.normal * f.dot(w.normal);
        if (f.length2() < 1e-8f) continue;  // wheel axis along the normal: no rolling direction
        w.f = f.normalized();
        w.s = w.normal.cross(w.f);
        btVector3 at = w.rel + com;
        w.kx = rb_.computeImpulseDenominator(at, w.f);
        w.ky = rb_.computeImpulseDenominator(at, w.s);
        if (w.ground) {
            w.kx += w.ground->computeImpulseDenominator(w.point, w.f);
            w.ky += w.ground->computeImpulseDenominator(w.point, w.s);
        }

        // Slips and the grip they allow.
        btVector3 v = relVelocity(w);
        float vx = v.dot(w.f), vy = v.dot(w.s), spin = c.omega_ * w.r;
        w.kappa = (spin - vx) / std::max({std::fabs(vx), std::fabs(spin), kMinSlipSpeed});
        w.alpha = std::atan2(vy, std::max(std::fabs(vx), kMinSlipSpeed));
        bool still = std::hypot(spin - vx, vy) < kStaticSlip;
        w.muX = grip(c.forwardFriction, w.kappa, still);
        w.muY = grip(c.sidewaysFriction, w.alpha, still);
        w.px = w.py = 0.0f;
    }

    // Tyre impulses: each pass asks every tyre for the impulse that makes its
    // contact roll without slip, keeps the running total inside the friction
    // ellipse, and applies only the change (the spin takes the forward change back).
    std::vector<bool> braked(wheels_.size(), false);
    for (int pass = 0; pass < kPasses; ++pass) {
        // Bump stops: no approach at full compression, and a wheel sunk past it
        // is pushed back out over a few steps.
        for (Wheel& w : wheels_) {
            if (!w.grounded || !w.atStop || !(w.kn > 0.0f)) continue;
            float target = std::max(0.0f, w.sink - kStopSlop) * kStopRecovery / dt_;
            float vn = relVelocity(w).dot(w.normal);
            float next = std::max(0.0f, w.stopImpulse + (target - vn) / w.kn);
            push(w, w.normal * (next - w.stopImpulse));
            w.stopImpulse = next;
        }
        for (size_t i = 0; i < wheels_.size(); ++i) {
            Wheel& w = wheels_[i];
            if (!(w.kx > 0.0f)) continue;
            WheelCollider& c = *w.wc;
            btVector3 v = relVelocity(w);
            float vx = v.dot(w.f), vy = v.dot(w.s);
            float dx = w.locked ? -vx / w.kx : (c.omega_ * w.r - vx) / (w.kx + w.r * w.r / w.inertia);
            float dy = -vy / w.ky;
            float nx = w.px + dx, ny = w.py + dy;
            if (w.locked) {
                float cap = w.reserve * dt_ / w.r;  // what the brake has left to hold the wheel
                braked[i] = std::fabs(nx) > cap;
                nx = std::clamp(nx, -cap, cap);
            }
            // Tyre load: the suspension force, and whatever the bump stop carries.
            float load = w.load * dt_ + w.stopImpulse;
            clampEllipse(nx, ny, w.muX * load, w.muY * load);
            push(w, w.f * (nx - w.px) + w.s * (ny - w.py));
            if (!w.locked) c.omega_ -= (nx - w.px) * w.r / w.inertia;
            w.px = nx;
            w.py = ny;
        }
    }

    for (size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& w = wheels_[i];
        WheelCollider& c = *w.wc;
        // A locked wheel the brake could not hold turns with the ground after all.
        if (w.locked && braked[i]) c.omega_ = std::clamp(relVelocity(w).dot(w.f) / w.r, -kMaxSpin, kMaxSpin);
        c.omega_ = std::clamp(c.omega_, -kMaxSpin, kMaxSpin);
        c.spinDeg_ = std::fmod(c.spinDeg_ + c.omega_ * dt_ * kRad2Deg, 360.0f);
        if (c.spinDeg_ < 0.0f) c.spinDeg_ += 360.0f;
        c.grounded_ = w.grounded;
        c.compression_ = w.grounded ? w.compression : 0.0f;
        if (!w.grounded) continue;
        c.hit_.point = fromBt(w.point);
        c.hit_.normal = fromBt(w.normal);
        c.hit_.forwardDir = fromBt(w.f);
        c.hit_.sidewaysDir = fromBt(w.s);
        c.hit_.force = w.load + w.stopImpulse / dt_;  // the bump stop carries load too
        c.hit_.forwardSlip = w.kappa;
        c.hit_.sidewaysSlip = w.alpha;
        c.hit_.collider = w.groundObject;
    }
}

}  // namespace sr
