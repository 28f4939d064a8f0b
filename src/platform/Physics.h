#pragma once
// Rigid-body physics as components on scene objects, and the world that steps them.
//
// - Body: a rigid body on a scene object. Its shape is the compound of the
//   collider components on its object and on children below it (down to any
//   child that has a Body of its own). The body origin is its centre of mass.
// - Colliders without a Body above them are static (ground, walls, ramps).
// - A collider with isTrigger = true is a trigger volume: it never pushes, and a
//   body that starts to overlap it gets one trigger entry (see PhysicsWorld).
// - WheelCollider (WheelCollider.h) and Terrain (Terrain.h) build on these.
//
// Components register at their creation (first shown) and take part from the next
// world step on. Hidden objects take no part; destroyed ones leave at the next step.
//
// Placement and physics: after every world step the body's pose is written to its
// object's placement. A placement set by code (a teleport) is noticed at the next
// step (the written pose is remembered and compared) and moves the body there,
// keeping its velocity; call syncFromPlacement() to move it at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/PhysicsTypes.h"

namespace sr {

struct BodyImpl;
struct ColliderImpl;
class PhysicsWorldImpl;

// The physics world of one engine; a System, so it steps with the frame:
// components' physics steps, then worldStep: wheels and body forces, one fixed
// library step of dt, poses written back, trigger entries delivered (sorted by the
// entering body's creation order, then the trigger's).
class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void worldStep(float dt) override;

    Vec3 gravity() const;  // m/s^2, default (0, -9.81, 0)
    void setGravity(Vec3 g);

    // Closest hit of a ray against bodies and static colliders, or static
    // colliders only (never triggers). A ray that starts inside a box does not
    // hit that box.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 QueryTargets targets = QueryTargets::BodiesAndStatics) const;
    // A sphere of `radius` (m) swept from `origin` along `direction`: the first
    // thing it touches. hit.distance is how far the centre travelled, hit.point
    // the contact, hit.normal points back towards the sphere. A sphere that
    // already overlaps something at `origin` hits it at distance 0.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                    QueryTargets targets = QueryTargets::BodiesAndStatics) const;

    long stepCount() const;
    Engine& engine() const;
    PhysicsWorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

class Body : public Component {
public:
    Body();
    ~Body() override;
    std::string_view componentName() const override { return "Body"; }
    void create() override;

    float mass() const { return mass_; }
    void setMass(float kg);  // > 0; anything else is logged and ignored

    // Linear drag: every step v *= 1 / (1 + drag * dt). Angular drag likewise for spin.
    float drag = 0.0f;          // 1/s
    float angularDrag = 0.05f;  // 1/s
    bool useGravity = true;
    // Moved only by its placement (set by code); pushes others, is never pushed.
    bool isKinematic = false;

    Vec3 velocity() const;  // m/s, world
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // rad/s, world axis; positive about y turns +z towards +x
    void setAngularVelocity(Vec3 w);

    // Centre of mass in the object's local frame. Until set, the volume-weighted
    // centre of the colliders.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;

    // Forces are gathered and act in the next world step.
    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);  // N*m (or N*m*s for impulses)

    // Velocity of the body at a world point (m/s).
    Vec3 pointVelocity(Vec3 worldPoint) const;

    // Moves the body to its object's placement now (also done at the next step).
    void syncFromPlacement();

    BodyImpl* impl() const { return impl_.get(); }

private:
    friend struct BodyImpl;
    friend class PhysicsWorldImpl;
    bool finite(Vec3 v, const char* what);
    float mass_ = 1.0f;
    bool customCom_ = false;
    Vec3 com_{};
    // Values set before the body joined the world.
    Vec3 pendingV_{}, pendingW_{};
    // Gathered for the next step, world space: impulses (N*s, N*m*s) and velocity changes.
    Vec3 impulse_{}, angImpulse_{}, dv_{}, dw_{};
    bool warned_ = false;
    std::unique_ptr<BodyImpl> impl_;
};

// Base of the colliders. Shape values are read when the collider joins the world;
// after changing them, call shapeChanged().
class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    void create() override;

    bool isTrigger = false;
    float friction = 0.6f;  // contact friction against bodies' chassis (not tyres)

    void shapeChanged() { ++shapeVersion_; }
    uint64_t shapeVersion() const { return shapeVersion_; }
    // The Body this collider is part of, or nullptr for a static or trigger collider.
    Body* attachedBody() const;

    ColliderImpl* impl() const { return impl_.get(); }

private:
    friend class PhysicsWorldImpl;
    uint64_t shapeVersion_ = 0;
    std::unique_ptr<ColliderImpl> impl_;
};

class BoxCollider : public Collider {
public:
    std::string_view componentName() const override { return "BoxCollider"; }
    Vec3 center{};          // m, in the object's local frame
    Vec3 size{1, 1, 1};     // m, full extents before the object's scale
};

class SphereCollider : public Collider {
public:
    std::string_view componentName() const override { return "SphereCollider"; }
    Vec3 center{};
    float radius = 0.5f;  // m
};

// Triangles in the object's local frame. Static: exact triangles (with smoothed
// internal edges). On a Body, or as a trigger: the convex hull of the vertices.
class MeshCollider : public Collider {
public:
    std::string_view componentName() const override { return "MeshCollider"; }
    std::vector<Vec3> vertices;
    std::vector<int> triangles;  // three vertex indices per triangle
};

}  // namespace sr

#include "platform/WheelCollider.h"
