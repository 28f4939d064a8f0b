// Trigger volumes: after each step, which bodies overlap which triggers; entries
// (pairs new since the last step) delivered in a fixed order.
#include <algorithm>
#include <tuple>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/bullet/BulletWorld.h"

namespace sr {

namespace {

// Collects the bodies a trigger's shape overlaps (penetration, not mere nearness).
struct Overlaps : btCollisionWorld::ContactResultCallback {
    explicit Overlaps(const BodyImpl* own) : skip(own) {
        m_collisionFilterGroup = kGroupQuery;
        m_collisionFilterMask = kGroupBody;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const PhysicsTag*>(o->getUserPointer());
        if (!tag || !tag->body || tag->body == skip) return false;
        if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;  // no shape to touch
        return ContactResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        for (const btCollisionObjectWrapper* w : {a, b}) {
            auto* tag = static_cast<const PhysicsTag*>(w->getCollisionObject()->getUserPointer());
            if (tag && tag->body && tag->body != skip &&
                std::find(found.begin(), found.end(), tag->body) == found.end())
                found.push_back(tag->body);
        }
        return 0;
    }
    const BodyImpl* skip;
    std::vector<BodyImpl*> found;
};

void enter(Engine& engine, SceneObject* to, SceneObject* other) {
    // Components may destroy either object (or each other) as they go: re-check each time.
    Ref<SceneObject> toRef(to), otherRef(other);
    std::vector<Ref<Component>> targets;
    for (auto& c : to->components()) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.get();
        if (!c || !otherRef || !c->live()) continue;
        engine.guarded(*c, "trigger entry", [c, o = otherRef.get()] { c->triggerEnter(*o); });
    }
}

}  // namespace

void PhysicsWorldImpl::deliverTriggers() {
    // The Bullet step moved the bodies but not their broadphase bounds: refresh them
    // so the query sees where the bodies are now.
    for (Body* b : bodies)
        if (!b->isGone() && b->impl_->inWorld) world.updateSingleAabb(b->impl_->rb.get());

    struct Entry {
        uint64_t bodySeq, triggerSeq;
        Ref<SceneObject> body, trigger;
    };
    std::vector<std::pair<uint64_t, uint64_t>> now;
    std::vector<Entry> fresh;
    for (Collider* c : colliders) {
        if (c->isGone() || !c->impl_ || !c->impl_->trigger || !c->impl_->obj || !c->object().shown()) continue;
        ColliderImpl& ci = *c->impl_;
        const Placement& pl = c->object().placement();  // where it is now, after the write-back
        ci.pos = pl.position();
        ci.rot = pl.rotation();
        ci.obj->setWorldTransform(btTransform(toBt(ci.rot), toBt(ci.pos)) *
                                  btTransform(btQuaternion::getIdentity(), ci.offset));
        Body* own = owningBody(&c->object());
        Overlaps cb(own ? own->impl_.get() : nullptr);
        world.contactTest(ci.obj.get(), cb);
        for (BodyImpl* b : cb.found) {
            auto key = std::make_pair(b->seq, ci.seq);
            now.push_back(key);
            if (!std::binary_search(overlaps.begin(), overlaps.end(), key))
                fresh.push_back({b->seq, ci.seq, Ref<SceneObject>(&b->body.object()), Ref<SceneObject>(&c->object())});
        }
    }
    std::sort(now.begin(), now.end());
    overlaps = std::move(now);
    // Fixed order: the entering body's creation, then the trigger's.
    std::sort(fresh.begin(), fresh.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.bodySeq, a.triggerSeq) < std::tie(b.bodySeq, b.triggerSeq);
    });
    for (Entry& e : fresh) {
        if (!e.body || !e.trigger) continue;
        enter(engine, e.body.get(), e.trigger.get());
        if (!e.body || !e.trigger) continue;
        enter(engine, e.trigger.get(), e.body.get());
    }
}

}  // namespace sr
