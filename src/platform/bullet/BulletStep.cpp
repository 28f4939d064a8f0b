// The body passes of a world step: sync before, forces and wheels, write-back after.
#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/bullet/BulletWorld.h"
#include "platform/bullet/WheelSolver.h"

namespace sr {

namespace {

void gather(const SceneObject& o, std::vector<BodyImpl::Member>& out) {
    for (auto& comp : o.components()) {
        if (comp->isGone() || !comp->created()) continue;
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (c && !c->isTrigger) out.push_back({Ref<Collider>(c), c->object().shown(), c->shapeVersion()});
    }
    for (SceneObject* ch : o.children())
        if (!ch->get<Body>()) gather(*ch, out);
}

bool same(const std::vector<BodyImpl::Member>& a, const std::vector<BodyImpl::Member>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].collider == b[i].collider) || a[i].shown != b[i].shown || a[i].version != b[i].version) return false;
    return true;
}

// Whether the body's colliders changed since it was built (and refreshes the list).
bool collidersChanged(BodyImpl& bi, uint64_t epoch) {
    bool stale = bi.seenEpoch != epoch;
    for (auto& m : bi.members) {
        Collider* c = m.collider.get();
        if (!c || c->isTrigger || c->object().shown() != m.shown || c->shapeVersion() != m.version) stale = true;
    }
    if (!stale) return false;
    std::vector<BodyImpl::Member> now;
    gather(bi.body.object(), now);
    bi.seenEpoch = epoch;
    if (same(now, bi.members)) return false;
    bi.members = std::move(now);
    return true;
}

}  // namespace

void PhysicsWorldImpl::syncBodies() {
    for (Body* b : bodies) {
        BodyImpl& bi = *b->impl_;
        if (b->isGone() || !b->object().shown()) {
            bi.removeFromWorld();
            continue;
        }
        bool changed = collidersChanged(bi, colliderEpoch);
        if (!bi.rb || changed) {
            buildBody(bi);
        } else if (b->isKinematic != bi.kinematic) {
            bi.removeFromWorld();
            bi.kinematic = b->isKinematic;
            int flags = bi.rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
            bi.rb->setCollisionFlags(bi.kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
            bi.applyMassProps();
            if (bi.kinematic) bi.rb->setInterpolationWorldTransform(bi.rb->getWorldTransform());
        }
        const Placement& pl = b->object().placement();
        bool moved = !(pl.localPosition() == bi.writtenPos) || !(pl.localRotation() == bi.writtenRot);
        if (bi.kinematic || moved) {
            // Kinematic bodies follow their placement every step; dynamic ones
            // only when code moved it (a teleport keeps the velocity).
            bi.setFromObjectPose(pl.position(), pl.rotation());
            bi.writtenPos = pl.localPosition();
            bi.writtenRot = pl.localRotation();
        }
        bi.addToWorld();
    }
}

void PhysicsWorldImpl::preStep(float dt) {
    // Which body each wheel pushes (the nearest Body above it).
    std::vector<std::pair<WheelCollider*, Body*>> owned;
    for (WheelCollider* w : wheels) {
        if (w->isGone() || !w->object().shown()) continue;
        Body* b = owningBody(&w->object());
        if (!b) {
            if (!w->warned_) contentError("WheelCollider", w->object().name(), "has no Body above it; it does nothing");
            w->warned_ = true;
            continue;
        }
        owned.emplace_back(w, b);
    }
    std::vector<WheelCollider*> mine;
    for (Body* b : bodies) {
        BodyImpl& bi = *b->impl_;
        if (b->isGone() || !bi.inWorld) continue;
        btRigidBody& rb = *bi.rb;
        if (bi.kinematic) {
            b->impulse_ = b->angImpulse_ = b->dv_ = b->dw_ = Vec3{};
            continue;
        }
        mine.clear();
        for (auto& [w, owner] : owned)
            if (owner == b) mine.push_back(w);
        WheelSolver bodyWheels(*this, bi, mine, dt);
        bodyWheels.suspension();

        // Gravity, the forces gathered since the last step, then drag (v /= 1 + drag dt).
        btVector3 v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
        if (b->useGravity) v += toBt(gravity) * dt;
        v += toBt(b->impulse_) * rb.getInvMass() + toBt(b->dv_);
        w += rb.getInvInertiaTensorWorld() * toBt(b->angImpulse_) + toBt(b->dw_);
        v /= 1.0f + std::max(0.0f, b->drag) * dt;
        w /= 1.0f + std::max(0.0f, b->angularDrag) * dt;
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
        b->impulse_ = b->angImpulse_ = b->dv_ = b->dw_ = Vec3{};

        bodyWheels.tyres();
        bi.comBeforeStep = rb.getCenterOfMassPosition();
    }
}

namespace {

// The closest surface a swept sphere meets while approaching it (not leaving it).
struct Sweep : btCollisionWorld::ClosestConvexResultCallback {
    Sweep(const btCollisionObject* me, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), self(me) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = kGroupBody | kGroupStatic;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == self) return false;
        return ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!r.m_hitCollisionObject->hasContactResponse()) return 1.0f;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0.0f) return 1.0f;  // moving away from it
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const btCollisionObject* self;
};

}  // namespace

void PhysicsWorldImpl::clampFastMotion() {
    // Bullet sweeps only convex bodies; ours are compounds, so the sweep is done
    // here: a step that carried the centre of mass further than the body's
    // thinnest half-extent, and that left it behind a surface, is cut back to
    // where a sphere inside the body first touched that surface. The velocity
    // stays; the next step's contacts take it.
    for (Body* b : bodies) {
        BodyImpl& bi = *b->impl_;
        if (b->isGone() || !bi.inWorld || bi.kinematic) continue;
        btRigidBody& rb = *bi.rb;
        float threshold = rb.getCcdMotionThreshold();
        btVector3 from = bi.comBeforeStep, to = rb.getCenterOfMassPosition();
        if (!(threshold > 0.0f) || (to - from).length2() <= threshold * threshold) continue;
        btSphereShape probe(rb.getCcdSweptSphereRadius());
        btQuaternion q = rb.getWorldTransform().getRotation();
        Sweep cb(&rb, from, to);
        world.convexSweepTest(&probe, btTransform(q, from), btTransform(q, to), cb);
        if (!cb.hasHit() || !(cb.m_closestHitFraction < 1.0f)) continue;
        // A sphere that starts touching (a car's low centre of mass close to the
        // ground; the inner edges of a heightfield's triangles) is already in the
        // contacts' hands, and only a centre of mass that ended up behind the
        // surface it met has passed through it. Cutting back any other motion
        // would stop a fast car dead while it kept its speed.
        if (cb.m_closestHitFraction <= 1e-4f) continue;
        if ((to - cb.m_hitPointWorld).dot(cb.m_hitNormalWorld) >= 0.0f) continue;
        btTransform t = rb.getWorldTransform();
        t.setOrigin(from.lerp(to, cb.m_closestHitFraction));
        rb.setCenterOfMassTransform(t);
        world.updateSingleAabb(&rb);
    }
}

void PhysicsWorldImpl::writeBack() {
    for (Body* b : bodies) {
        BodyImpl& bi = *b->impl_;
        if (b->isGone() || !bi.inWorld || bi.kinematic) continue;
        Vec3 pos;
        Quat rot;
        bi.objectPose(pos, rot);
        Placement& pl = b->object().placement();
        pl.setPosition(pos);
        pl.setRotation(rot);
        bi.writtenPos = pl.localPosition();
        bi.writtenRot = pl.localRotation();
    }
}

}  // namespace sr
