/*
 * Puts finished meshes on scene objects and poses them. show() gives an object its renderer,
 * child() creates an object under a parent with a local pose, and the turn helpers make one-axis
 * rotations in degrees for the shape calls.
 */
#pragma once
// Small helpers shared by the garage's templates.
#include <memory>
#include <string>

#include "content/mesh/Shapes.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace content::garage::kit {

// The mesh is moved into shared read-only storage, so it has to be complete before the call; later
// settings go through the returned renderer.
inline sr::MeshRenderer& show(sr::SceneObject& o, sr::Mesh mesh, sr::Material material = {}) {
    auto& r = o.add<sr::MeshRenderer>();
    r.mesh = std::make_shared<const sr::Mesh>(std::move(mesh));
    r.material = material;
    return r;
}

inline sr::SceneObject& child(sr::SceneObject& parent, std::string name, sr::Vec3 local, sr::Vec3 euler = {}) {
    sr::SceneObject& o = parent.scene().create(std::move(name), &parent);
    o.placement().setLocalPosition(local);
    o.placement().setLocalEulerAngles(euler);
    return o;
}

inline sr::Quat turnY(float deg) { return sr::Quat::euler({0, deg, 0}); }
inline sr::Quat turnZ(float deg) { return sr::Quat::euler({0, 0, deg}); }
inline sr::Quat turnX(float deg) { return sr::Quat::euler({deg, 0, 0}); }

// A cylinder standing upright (its axis along y).
inline void addPost(sr::Mesh& m, sr::Vec3 centre, float radius, float height, int sides, sr::Color c) {
    // The quarter turn about z brings the cylinder's axis from x to y.
    shapes::addCylinder(m, centre, radius, height, sides, c, turnZ(90));
}

}  // namespace content::garage::kit
