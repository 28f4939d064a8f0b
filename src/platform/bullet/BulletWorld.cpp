#include "platform/bullet/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/bullet/BulletShapes.h"

namespace sr {

namespace {

// Smooths contacts on the inner edges of triangle meshes and heightfields, so a
// box sliding over flat ground does not catch on the seams between triangles.
// Called for objects flagged CF_CUSTOM_MATERIAL_CALLBACK (our meshes and terrains).
bool adjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                         const btCollisionObjectWrapper* w1, int part1, int index1) {
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    return true;
}

template <class T>
void eraseOne(std::vector<T*>& v, T* p) {
    v.erase(std::remove(v.begin(), v.end(), p), v.end());
}

}  // namespace

Body* owningBody(const SceneObject* o) {
    for (; o; o = o->parent())
        if (Body* b = o->get<Body>()) return b;
    return nullptr;
}

PhysicsWorldImpl::PhysicsWorldImpl(Engine& e) : engine(e) {
    gContactAddedCallback = adjustInternalEdges;
    offerHeightfieldPreparer();
    world.setGravity(btVector3(0, 0, 0));  // gravity is ours, applied before each step
    // Static objects never move by themselves; moved ones are refreshed one by one.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Anything still registered outlives the world only if the scene was not torn
    // down first; take their objects out so Bullet does not hold stale pointers.
    for (Body* b : bodies)
        if (b->impl_) b->impl_->removeFromWorld();
    for (Collider* c : colliders)
        if (c->impl_) c->impl_->removeFromWorld();
}

void PhysicsWorldImpl::registerBody(Body& b) {
    if (std::find(bodies.begin(), bodies.end(), &b) != bodies.end()) return;
    bodies.push_back(&b);
    b.impl_ = std::make_unique<BodyImpl>(b, *this, nextSeq++);
    ++colliderEpoch;  // colliders below it stop being static
}

void PhysicsWorldImpl::unregisterBody(Body& b) {
    eraseOne(bodies, &b);
    ++colliderEpoch;
}

void PhysicsWorldImpl::registerCollider(Collider& c) {
    if (std::find(colliders.begin(), colliders.end(), &c) != colliders.end()) return;
    colliders.push_back(&c);
    ++colliderEpoch;
}

void PhysicsWorldImpl::unregisterCollider(Collider& c) {
    eraseOne(colliders, &c);
    ++colliderEpoch;
}

void PhysicsWorldImpl::registerWheel(WheelCollider& w) {
    if (std::find(wheels.begin(), wheels.end(), &w) == wheels.end()) wheels.push_back(&w);
}

void PhysicsWorldImpl::unregisterWheel(WheelCollider& w) { eraseOne(wheels, &w); }

void PhysicsWorldImpl::step(float dt) {
    if (!(dt > 0.0f)) return;
    ++steps;
    syncColliders();
    syncBodies();
    preStep(dt);
    // One fixed step: the engine already counts steps, so no substeps or interpolation.
    world.stepSimulation(dt, 1, dt);
    clampFastMotion();
    writeBack();
    deliverTriggers();
}

namespace {

// Exact ray-box intersection in the box's frame (slab method); false if the ray
// misses or starts inside. `t` is the fraction along from..to.
bool rayBox(const btTransform& box, const btVector3& half, const btVector3& from, const btVector3& to, float& t,
            btVector3& normal) {
    btTransform inv = box.inverse();
    btVector3 o = inv(from), d = inv(to) - o;
    float lo = 0.0f, hi = 1.0f;
    int axis = -1;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < 1e-12f) {
            if (std::fabs(o[a]) > half[a]) return false;
            continue;
        }
        float t1 = (-half[a] - o[a]) / d[a], t2 = (half[a] - o[a]) / d[a];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > lo) {
            lo = t1;
            axis = a;
        }
        hi = std::min(hi, t2);
        if (lo > hi) return false;
    }
    if (axis < 0) return false;  // inside the box from the start
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    normal = box.getBasis() * n;
    t = lo;
    return true;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& a, const btVector3& b, const btCollisionObject* skip, int mask)
        : ClosestRayResultCallback(a, b), ignore(skip) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = mask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == ignore) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    // Bullet's ray-versus-convex test stops short of a face by up to about 1e-5 of
    // the shape's size (4 mm on a 400 m ground box): boxes are redone exactly, so a
    // suspension can rest on them without noise.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        const btCollisionShape* shape = o->getCollisionShape();
        btTransform at = o->getWorldTransform();
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE && r.m_localShapeInfo) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            int child = r.m_localShapeInfo->m_triangleIndex;
            if (child >= 0 && child < compound->getNumChildShapes()) {
                at = at * compound->getChildTransform(child);
                shape = compound->getChildShape(child);
            }
        }
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            float t;
            btVector3 n;
            auto* box = static_cast<const btBoxShape*>(shape);
            if (rayBox(at, box->getHalfExtentsWithMargin(), m_rayFromWorld, m_rayToWorld, t, n)) {
                btCollisionWorld::LocalRayResult exact(o, r.m_localShapeInfo, n, t);
                return ClosestRayResultCallback::addSingleResult(exact, true);
            }
        }
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* ignore;
};

}  // namespace

bool PhysicsWorldImpl::raycast(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit,
                               const btCollisionObject* ignore, const btCollisionObject** what, int mask) const {
    Vec3 d = dir.normalized();
    if (d.lengthSquared() == 0.0f || !(maxDistance > 0.0f)) return false;
    btVector3 from = toBt(origin), to = toBt(origin + d * maxDistance);
    ClosestRay cb(from, to, ignore, mask);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    Vec3 n = fromBt(cb.m_hitNormalWorld).normalized();
    if (dot(n, d) > 0.0f) n = -n;  // a triangle hit from behind still faces the ray
    hit.normal = n;
    hit.distance = cb.m_closestHitFraction * maxDistance;
    auto* tag = static_cast<PhysicsTag*>(cb.m_collisionObject->getUserPointer());
    hit.object = tag ? tag->object : nullptr;
    if (what) *what = cb.m_collisionObject;
    return true;
}

// --- the public face ---

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<PhysicsWorldImpl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::worldStep(float dt) { impl_->step(dt); }
Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
void PhysicsWorld::setGravity(Vec3 g) { impl_->gravity = g; }
long PhysicsWorld::stepCount() const { return impl_->steps; }
Engine& PhysicsWorld::engine() const { return impl_->engine; }

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           QueryTargets targets) const {
    return impl_->raycast(origin, direction, maxDistance, hit, nullptr, nullptr, queryMask(targets));
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                              QueryTargets targets) const {
    return impl_->sphereCast(origin, radius, direction, maxDistance, hit, queryMask(targets));
}

}  // namespace sr
