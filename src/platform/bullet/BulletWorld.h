#pragma once
// The physics world on Bullet: internal to the bullet backend.
//
// Registration: bodies, colliders and wheels register at their creation and
// unregister in their destructors; the lists keep registration order, which is
// the order of every pass (determinism: no hashing, no pointer order).
//
// One world step (step()):
//   - sync: static colliders and triggers built or moved, bodies built, rebuilt
//     when their colliders changed, added or removed as they are shown or hidden,
//     teleported when code moved their placement;
//   - per body: wheel suspension, gravity + gathered forces + drag, tyre solve;
//   - one Bullet step of dt (its own gravity is zero: ours is applied per body, above);
//   - poses written back to placements;
//   - trigger overlaps diffed with the last step's and new entries delivered.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Physics.h"

struct btTriangleInfoMap;
class btHeightfieldTerrainShape;

namespace sr {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Collision groups: bodies collide with bodies and statics; wheel rays and trigger
// tests look for bodies and statics only (triggers are never in the Bullet world).
enum CollisionGroup : int { kGroupBody = 1, kGroupStatic = 2, kGroupQuery = 4 };

// The user pointer of every Bullet collision object we make.
struct PhysicsTag {
    SceneObject* object = nullptr;  // scene object to report (body root, or the collider's)
    BodyImpl* body = nullptr;       // set for a body's chassis
};

struct BodyImpl {
    BodyImpl(Body& b, PhysicsWorldImpl& w, uint64_t s);
    ~BodyImpl();
    BodyImpl(const BodyImpl&) = delete;
    BodyImpl& operator=(const BodyImpl&) = delete;

    Body& body;
    PhysicsWorldImpl& world;
    uint64_t seq;  // registration order: the stable key of trigger entries
    PhysicsTag tag;

    struct Member {
        Ref<Collider> collider;
        bool shown = false;
        uint64_t version = 0;
    };
    std::vector<Member> members;  // colliders in the body's subtree, shown or not
    uint64_t seenEpoch = ~0ull;   // world collider epoch the members were gathered at

    struct Child {
        btCollisionShape* shape;
        btTransform local;  // relative to the object origin
        Vec3 centre;        // centre of volume, object frame
        float volume;       // m^3
    };
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<Child> children;
    Vec3 autoCom{};        // volume-weighted centre of the colliders
    Vec3 appliedCom{};     // the centre of mass the compound is built around
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    bool kinematic = false;  // as configured in Bullet

    // Local placement written after the last step: a different one means a teleport.
    bool written = false;
    Vec3 writtenPos{};
    Quat writtenRot{};
    Vec3 lastKinematicPos{};
    btVector3 comBeforeStep{0, 0, 0};  // for the continuous-collision sweep

    btRigidBody* rigid() const { return rb.get(); }
    // Pose of the object origin from the rigid body (centre of mass) transform.
    void objectPose(Vec3& pos, Quat& rot) const;
    void setFromObjectPose(Vec3 pos, Quat rot);
    void applyMassProps();
    void applyComShift();
    void addToWorld();
    void removeFromWorld();
};

struct ColliderImpl {
    ColliderImpl(Collider& c, PhysicsWorldImpl& w, uint64_t s);
    ~ColliderImpl();
    ColliderImpl(const ColliderImpl&) = delete;
    ColliderImpl& operator=(const ColliderImpl&) = delete;

    Collider& collider;
    PhysicsWorldImpl& world;
    uint64_t seq;
    PhysicsTag tag;
    bool trigger = false;
    bool inWorld = false;
    uint64_t builtVersion = ~0ull;
    uint64_t builtData = ~0ull;  // terrain data version
    Vec3 pos{};
    Quat rot{};
    btVector3 offset{0, 0, 0};  // shape centre in the object's frame (box/sphere centre, heightfield centre)

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> obj;
    // Owned geometry the shapes point at.
    std::vector<btScalar> verts;
    std::vector<int> indices;
    std::vector<float> heights;  // metres, the heightfield's data
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;

    void removeFromWorld();
};

class PhysicsWorldImpl {
public:
    explicit PhysicsWorldImpl(Engine& e);
    ~PhysicsWorldImpl();

    Engine& engine;
    // Bullet's default pools hold 4096 contact manifolds and as many pair
    // algorithms (3.6 MB, filled with zeros up front). A race has a car, its
    // wheels' probes and a few props touching at once: a few dozen of each. Past
    // the pool Bullet allocates from the heap, with the same contacts.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 128;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    long steps = 0;

    std::vector<Body*> bodies;
    std::vector<Collider*> colliders;
    std::vector<WheelCollider*> wheels;
    uint64_t nextSeq = 1;
    uint64_t colliderEpoch = 0;  // bumped whenever a collider joins or leaves
    // Trigger overlaps of the last step: (body seq, trigger seq), sorted.
    std::vector<std::pair<uint64_t, uint64_t>> overlaps;

    void registerBody(Body& b);
    void unregisterBody(Body& b);
    void registerCollider(Collider& c);
    void unregisterCollider(Collider& c);
    void registerWheel(WheelCollider& w);
    void unregisterWheel(WheelCollider& w);

    void step(float dt);
    // Closest hit among the groups in `mask`, skipping `ignore`; `what` (if given)
    // gets the Bullet object hit.
    bool raycast(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit, const btCollisionObject* ignore,
                 const btCollisionObject** what = nullptr, int mask = kGroupBody | kGroupStatic) const;
    // PhysicsWorld::sphereCast among the groups in `mask`.     BulletQueries.cpp
    bool sphereCast(Vec3 origin, float radius, Vec3 dir, float maxDistance, RaycastHit& hit, int mask) const;

    // Parts of the step, in their files.
    void syncColliders();                 // BulletColliders.cpp
    void syncBodies();                    // BulletStep.cpp
    void buildBody(BodyImpl& b);          // BulletBody.cpp
    void preStep(float dt);               // BulletStep.cpp (wheels: WheelSolver.cpp, WheelTyres.cpp)
    void clampFastMotion();               // BulletStep.cpp
    void writeBack();                     // BulletStep.cpp
    void deliverTriggers();               // BulletTriggers.cpp
};

// The Bullet groups a query for `targets` looks at.
inline int queryMask(QueryTargets targets) {
    return targets == QueryTargets::Statics ? kGroupStatic : kGroupBody | kGroupStatic;
}

// The nearest Body at or above `o`, or nullptr.
Body* owningBody(const SceneObject* o);

}  // namespace sr
