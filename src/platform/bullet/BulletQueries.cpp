// Swept-sphere queries against the world (rays are in BulletWorld.cpp).
#include <cmath>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/bullet/BulletWorld.h"

namespace sr {

namespace {

SceneObject* reportedObject(const btCollisionObject* o) {
    auto* tag = static_cast<PhysicsTag*>(o->getUserPointer());
    return tag ? tag->object : nullptr;
}

// The deepest overlap of a probe with anything in `mask`.
struct Overlap : btCollisionWorld::ContactResultCallback {
    Overlap(const btCollisionObject& p, int mask) : probe(&p) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = mask;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float depth = -cp.getDistance();
        if (!(depth > 0.0f) || (other && depth <= deepest)) return 0;
        // The normal on B points from B towards A: turn it to point at the probe.
        const bool probeIsA = w0->getCollisionObject() == probe;
        other = probeIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        point = probeIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
        normal = probeIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        deepest = depth;
        return 0;
    }
    const btCollisionObject* probe;
    const btCollisionObject* other = nullptr;
    btVector3 point{0, 0, 0}, normal{0, 1, 0};
    float deepest = 0.0f;
};

}  // namespace

bool PhysicsWorldImpl::sphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, RaycastHit& hit,
                                  int mask) const {
    const Vec3 d = dir.normalized();
    if (d.lengthSquared() == 0.0f || !(maxDistance > 0.0f) || !(radius > 0.0f) || !std::isfinite(radius) ||
        !std::isfinite(maxDistance))
        return false;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), toBt(origin));

    // Bullet's sweep does not say reliably whether it starts in contact: ask first.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(from);
    Overlap overlap(probe, mask);
    // contactTest is not const in Bullet, though it changes nothing of the world.
    const_cast<btDiscreteDynamicsWorld&>(world).contactTest(&probe, overlap);
    if (overlap.other) {
        hit.point = fromBt(overlap.point);
        hit.normal = fromBt(overlap.normal).normalized();
        hit.distance = 0.0f;
        hit.object = reportedObject(overlap.other);
        return true;
    }

    btTransform to(btQuaternion::getIdentity(), toBt(origin + d * maxDistance));
    btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
    cb.m_collisionFilterGroup = kGroupQuery;
    cb.m_collisionFilterMask = mask;
    world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    Vec3 n = fromBt(cb.m_hitNormalWorld).normalized();
    if (dot(n, d) > 0.0f) n = -n;  // a triangle touched from behind still faces the sphere
    hit.normal = n;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.object = reportedObject(cb.m_hitCollisionObject);
    return true;
}

}  // namespace sr
