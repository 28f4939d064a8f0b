#pragma once
// One body's wheels for one fixed step (bullet backend only). Used in two halves
// around the body's own forces:
//   suspension(): cast, spring + damper + sprung weight along the ground normal,
//                 bump stop; tyre loads.
//   tyres():      spin (motor, bearing drag, brake), slips, friction bounds, and
//                 Gauss-Seidel passes of tyre impulses; outputs.
#include <cmath>
#include <vector>

#include "platform/bullet/BulletWorld.h"

namespace sr {

inline float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

struct WheelSolver {
    WheelSolver(PhysicsWorldImpl& world, BodyImpl& body, const std::vector<WheelCollider*>& wheels, float dt);
    void suspension();
    void tyres();

private:
    // A wheel's settings made safe (bad values logged once, replaced) and its step state.
    struct Wheel {
        WheelCollider* wc;
        float r, inertia, travel, spring, damper, target, motor, brake, steer, bearing, lift;
        Vec3 mount, up, forward;
        float share = 0.0f;  // of the body's weight, 0..1
        // Contact.
        bool grounded = false;
        btVector3 point, normal, f, s, rel;  // rel: force point from the centre of mass
        btRigidBody* ground = nullptr;        // a dynamic body under the wheel
        Ref<SceneObject> groundObject;
        float load = 0.0f;  // N
        float compression = 0.0f;
        bool atStop = false;     // at (or past) full compression
        float sink = 0.0f;       // m past full compression
        float kn = 0.0f;         // impulse denominator along the normal
        float stopImpulse = 0.0f;
        // Tyre.
        bool locked = false;
        float reserve = 0.0f;  // brake torque left over after stopping the spin, N*m
        float kx = 0, ky = 0, muX = 0, muY = 0, px = 0, py = 0, kappa = 0, alpha = 0;
    };

    void settings(Wheel& w);
    void weightShares();
    btVector3 relVelocity(const Wheel& w) const;
    void push(Wheel& w, const btVector3& impulse);

    PhysicsWorldImpl& world_;
    BodyImpl& body_;
    btRigidBody& rb_;
    float dt_;
    std::vector<Wheel> wheels_;
};

}  // namespace sr
