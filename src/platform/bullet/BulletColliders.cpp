// Static colliders and trigger volumes: their own Bullet objects, built when they
// first take part and moved when their placement changes.
#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"
#include "platform/bullet/BulletShapes.h"
#include "platform/bullet/BulletWorld.h"

namespace sr {

Collider::Collider() = default;

Collider::~Collider() {
    // Only a created collider has been registered, so one that never was skips the engine
    // altogether.
    if (created()) engine().physics().impl().unregisterCollider(*this);
}

void Collider::create() { engine().physics().impl().registerCollider(*this); }

Body* Collider::attachedBody() const { return owningBody(&object()); }

ColliderImpl::ColliderImpl(Collider& c, PhysicsWorldImpl& w, uint64_t s) : collider(c), world(w), seq(s) {
    tag.object = &c.object();
}

ColliderImpl::~ColliderImpl() { removeFromWorld(); }

void ColliderImpl::removeFromWorld() {
    if (inWorld && obj) world.world.removeCollisionObject(obj.get());
    inWorld = false;
}

namespace {

// The offset is in the collider's own frame and turns with it: an offset of (0, 1, 0) under a 90
// degree turn about z puts the shape at (-1, 0, 0) from ci.pos.
btTransform poseOf(const ColliderImpl& ci) {
    btTransform t(toBt(ci.rot), toBt(ci.pos));
    return t * btTransform(btQuaternion::getIdentity(), ci.offset);
}

bool rebuild(ColliderImpl& ci) {
    // The old object goes first because it points at the shape that buildStandaloneShape is about
    // to free.
    ci.removeFromWorld();
    ci.obj.reset();
    ci.trigger = ci.collider.isTrigger;
    // Noted before the build is tried, so a shape that fails is not rebuilt and logged again on
    // each sync, only after a change.
    ci.builtVersion = ci.collider.shapeVersion();
    if (!buildStandaloneShape(ci)) return false;
    ci.obj = std::make_unique<btCollisionObject>();
    ci.obj->setCollisionShape(ci.shape.get());
    ci.obj->setUserPointer(&ci.tag);
    ci.obj->setFriction(ci.collider.friction);
    ci.obj->setRestitution(0.0f);
    int flags = ci.obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
    // Bullet calls the contact-added callback only for objects with this flag; shapes with edge
    // info, meshes and terrains, ask for it.
    if (ci.edgeInfo) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (ci.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ci.obj->setCollisionFlags(flags);
    ci.obj->setWorldTransform(poseOf(ci));
    return true;
}

bool needsRebuild(const ColliderImpl& ci) {
    const Collider& c = ci.collider;
    if (ci.builtVersion != c.shapeVersion() || ci.trigger != c.isTrigger) return true;
    // Terrain data carries its own version, so a change in it forces a rebuild even when the
    // collider's version stands still.
    if (auto* t = dynamic_cast<const Terrain*>(&c))
        return t->terrainData && ci.builtData != t->terrainData->version();
    return false;
}

}  // namespace

void PhysicsWorldImpl::syncColliders() {
    for (Collider* c : colliders) {
        if (c->isGone()) {
            if (c->impl_) c->impl_->removeFromWorld();
            continue;
        }
        // Part of a body's compound unless it is a trigger or has no body above it.
        bool standalone = c->isTrigger || !owningBody(&c->object());
        if (!standalone) {
            // Destroying the impl also takes its object out of the world; buildBody puts the shape
            // into the body's compound instead.
            c->impl_.reset();
            continue;
        }
        if (!c->impl_) c->impl_ = std::make_unique<ColliderImpl>(*c, *this, nextSeq++);
        ColliderImpl& ci = *c->impl_;
        const Placement& pl = c->object().placement();
        Vec3 pos = pl.position();
        Quat rot = pl.rotation();
        // Terrains are axis-aligned: only their corner position counts.
        if (dynamic_cast<const Terrain*>(c)) rot = Quat::identity();
        bool moved = !(pos == ci.pos) || !(rot == ci.rot);
        // Stored before any rebuild, since rebuild places the new object through poseOf, which
        // reads them; hence moved is cleared afterwards.
        ci.pos = pos;
        ci.rot = rot;
        if (needsRebuild(ci)) {
            if (!rebuild(ci)) {
                ci.shape.reset();
                continue;
            }
            moved = false;
        }
        // Still null after an earlier failed build whose inputs have not changed since.
        if (!ci.obj) continue;
        if (moved) {
            ci.obj->setWorldTransform(poseOf(ci));
            if (ci.inWorld) world.updateSingleAabb(ci.obj.get());
        }
        bool shown = c->object().shown();
        if (ci.trigger) continue;  // triggers are queried, never simulated
        if (shown && !ci.inWorld) {
            world.addCollisionObject(ci.obj.get(), kGroupStatic, kGroupBody | kGroupQuery);
            ci.inWorld = true;
        } else if (!shown && ci.inWorld) {
            // The object itself is kept, so showing it again only re-adds it, at a pose kept
            // current while hidden.
            ci.removeFromWorld();
        }
    }
}

}  // namespace sr
