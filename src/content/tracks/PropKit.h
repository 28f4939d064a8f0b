#pragma once
// Props for the tracks made in code, prepared once by a track's maker and
// placed by its template at every build: a few merged meshes (one renderer
// each, so a track draws a handful of objects however many props it has) and
// the static box colliders of the solid props. Also the deterministic dice
// and noise the makers lay props and paint ground with: the same track on
// every machine and at every start.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace content::tracks {

// A merged mesh of more triangles than kPropTileTriangles and wider than
// kPropTileMetres (m) is cut into tiles of that side.
constexpr float kPropTileMetres = 160.0f;
constexpr size_t kPropTileTriangles = 2000;

class Scenery {
public:
    // A merged mesh, drawn from the track root's origin (terrain-local metres),
    // under an object named after the mesh (one per tile when it is large and
    // spreads wide). An empty mesh is left out.
    void addMesh(sr::Mesh mesh, sr::Material material = {}, bool castShadows = true);
    // A static box collider: centre and rotation terrain-local, full extents.
    void addSolid(const std::string& name, sr::Vec3 centre, sr::Quat rotation, sr::Vec3 size);
    // One standing upright, turned `yaw` degrees about y.
    void addUprightSolid(const std::string& name, sr::Vec3 centre, float yaw, sr::Vec3 size) {
        addSolid(name, centre, sr::Quat::euler(0, yaw, 0), size);
    }

    // Creates the renderers and colliders under `root`.
    void place(sr::SceneObject& root) const;

    size_t triangleCount() const;
    size_t solidCount() const { return solids_.size(); }

private:
    struct Part {
        sr::MeshRef mesh;
        sr::Material material;
        bool castShadows;
    };
    struct Solid {
        std::string name;
        sr::Vec3 centre;
        sr::Quat rotation;
        sr::Vec3 size;
    };
    std::vector<Part> parts_;
    std::vector<Solid> solids_;
};

// A repeatable pseudo-random value in 0..1 for integer i under `seed`: for
// props laid out by index.
float hash01(int i, uint32_t seed);

// A stream of pseudo-random numbers: for props laid out one after another,
// each taking as many numbers as it needs.
class PropDice {
public:
    explicit PropDice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float next();                                         // 0..1
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
private:
    uint32_t state_;
};

// Smooth value noise in 0..1 on a unit lattice: (x, z) in lattice cells.
float valueNoise(float x, float z, uint32_t seed);
// The same smooth noise on another family of lattice values, with features
// about `cell` m across: (x, z) in metres. A seed of one family gives other
// ground than the same seed of the other.
float groundNoise(float x, float z, float cell, uint32_t seed);

}  // namespace content::tracks
