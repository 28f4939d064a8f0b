// A Body's Bullet rigid body: built from the colliders below it, with the centre
// of mass at the rigid body's origin.
#include <algorithm>
#include <cmath>

#include "platform/SceneObject.h"
#include "platform/bullet/BulletShapes.h"
#include "platform/bullet/BulletWorld.h"

namespace sr {

BodyImpl::BodyImpl(Body& b, PhysicsWorldImpl& w, uint64_t s) : body(b), world(w), seq(s) {
    tag.object = &b.object();
    tag.body = this;
}

BodyImpl::~BodyImpl() { removeFromWorld(); }

void BodyImpl::addToWorld() {
    if (inWorld || !rb) return;
    world.world.addRigidBody(rb.get(), kGroupBody, kGroupBody | kGroupStatic | kGroupQuery);
    rb->setGravity(btVector3(0, 0, 0));
    inWorld = true;
}

void BodyImpl::removeFromWorld() {
    if (inWorld && rb) world.world.removeRigidBody(rb.get());
    inWorld = false;
}

void BodyImpl::objectPose(Vec3& pos, Quat& rot) const {
    const btTransform& t = rb->getWorldTransform();
    btQuaternion q = t.getRotation();
    pos = fromBt(t.getOrigin() - quatRotate(q, toBt(appliedCom)));
    rot = fromBt(q);
}

void BodyImpl::setFromObjectPose(Vec3 pos, Quat rot) {
    btQuaternion q = toBt(rot.normalized());
    btTransform t(q, toBt(pos) + quatRotate(q, toBt(appliedCom)));
    if (kinematic) rb->setWorldTransform(t);  // Bullet derives its velocity from the move
    else rb->setCenterOfMassTransform(t);
    if (inWorld) world.world.updateSingleAabb(rb.get());
}

void BodyImpl::applyMassProps() {
    // Principal inertia about the centre of mass: each child's own inertia (its
    // share of the mass by volume), turned into the body frame, plus its offset
    // (parallel axes). Off-diagonal terms are dropped.
    float total = 0.0f;
    for (auto& c : children) total += c.volume;
    btVector3 inertia(0, 0, 0);
    float m = body.mass();
    for (auto& c : children) {
        float mi = total > 0.0f ? m * c.volume / total : 0.0f;
        btVector3 own;
        c.shape->calculateLocalInertia(mi, own);
        btMatrix3x3 r(c.local.getRotation());
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 3; ++k) inertia[a] += r[a][k] * r[a][k] * own[k];
        btVector3 d = toBt(c.centre - appliedCom);
        inertia += mi * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                  d.x() * d.x() + d.y() * d.y());
    }
    if (children.empty()) inertia = btVector3(1, 1, 1) * (0.1f * m);  // a 0.5 m ball, near enough
    if (kinematic) rb->setMassProps(0.0f, btVector3(0, 0, 0));
    else rb->setMassProps(m, inertia);
    rb->updateInertiaTensor();
}

static void updateCcd(btRigidBody& rb, const btCompoundShape& shape, bool solid) {
    // Continuous collision: a step that moves the centre by more than the body's
    // thinnest half-extent could carry it through a surface, so such a step is
    // swept with a sphere inside the body (see clampFastMotion).
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    float m = std::min({half.x(), half.y(), half.z()});
    if (!solid || !(m > 0.0f)) {
        rb.setCcdMotionThreshold(0.0f);
        return;
    }
    rb.setCcdMotionThreshold(m);
    rb.setCcdSweptSphereRadius(0.8f * m);
}

void BodyImpl::applyComShift() {
    Vec3 pos;
    Quat rot;
    objectPose(pos, rot);
    btVector3 v = rb->getLinearVelocity(), w = rb->getAngularVelocity();
    btVector3 oldCom = rb->getCenterOfMassPosition();
    appliedCom = body.centerOfMass();
    btTransform shift(btQuaternion::getIdentity(), toBt(-appliedCom));
    for (int i = 0; i < static_cast<int>(children.size()); ++i)
        compound->updateChildTransform(i, shift * children[i].local, false);
    compound->recalculateLocalAabb();
    setFromObjectPose(pos, rot);
    // The new centre moves with the old motion: v + w x (new - old).
    if (!kinematic) rb->setLinearVelocity(v + w.cross(rb->getCenterOfMassPosition() - oldCom));
    applyMassProps();
    updateCcd(*rb, *compound, !children.empty());
}

void PhysicsWorldImpl::buildBody(BodyImpl& bi) {
    Body& b = bi.body;
    Vec3 v = b.pendingV_, w = b.pendingW_;
    if (bi.rb) {
        v = fromBt(bi.rb->getLinearVelocity());
        w = fromBt(bi.rb->getAngularVelocity());
    }
    bi.removeFromWorld();
    bi.rb.reset();
    bi.compound.reset();
    bi.shapes.clear();
    bi.children.clear();

    const Placement& root = b.object().placement();
    Vec3 rootPos = root.position();
    Quat rootRot = root.rotation();
    Quat inv = rootRot.inverse();
    float total = 0.0f;
    Vec3 weighted{};
    float friction = 0.6f;
    for (auto& m : bi.members) {
        Collider* c = m.collider.get();
        if (!c || !m.shown) continue;
        const Placement& pl = c->object().placement();
        ConvexInfo info;
        auto shape = makeConvexShape(*c, pl.lossyScale(), info);
        if (!shape) continue;
        Quat rel = (inv * pl.rotation()).normalized();
        Vec3 relPos = inv * (pl.position() - rootPos);
        Vec3 centre = relPos + rel * info.centre;
        if (bi.children.empty()) friction = c->friction;
        bi.children.push_back({shape.get(), btTransform(toBt(rel), toBt(relPos + rel * info.offset)), centre, info.volume});
        bi.shapes.push_back(std::move(shape));
        total += info.volume;
        weighted += centre * info.volume;
    }
    bi.autoCom = total > 0.0f ? weighted / total : Vec3{};
    bi.appliedCom = b.centerOfMass();

    bool solid = !bi.children.empty();
    bi.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(bi.children.size()));
    btTransform shift(btQuaternion::getIdentity(), toBt(-bi.appliedCom));
    for (auto& c : bi.children) bi.compound->addChildShape(shift * c.local, c.shape);
    if (!solid) {
        // No colliders: it still moves (and its wheels still push) but touches nothing.
        bi.shapes.push_back(std::make_unique<btSphereShape>(0.05f));
        bi.compound->addChildShape(shift, bi.shapes.back().get());
    }

    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, bi.compound.get(), btVector3(1, 1, 1));
    info.m_friction = friction;
    info.m_restitution = 0.0f;
    info.m_linearDamping = 0.0f;  // drag is ours, applied before each step
    info.m_angularDamping = 0.0f;
    bi.rb = std::make_unique<btRigidBody>(info);
    bi.rb->setUserPointer(&bi.tag);
    bi.rb->setActivationState(DISABLE_DEACTIVATION);  // ours apply gravity; a sleeping body would ignore it
    bi.rb->setFlags(bi.rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    bi.kinematic = b.isKinematic;
    int flags = bi.rb->getCollisionFlags();
    if (bi.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    bi.rb->setCollisionFlags(flags);
    bi.applyMassProps();
    bi.setFromObjectPose(rootPos, rootRot);
    if (!bi.kinematic) {
        bi.rb->setLinearVelocity(toBt(v));
        bi.rb->setAngularVelocity(toBt(w));
    }
    updateCcd(*bi.rb, *bi.compound, solid);
    bi.written = true;
    bi.writtenPos = root.localPosition();
    bi.writtenRot = root.localRotation();
    bi.lastKinematicPos = rootPos;
}

}  // namespace sr
