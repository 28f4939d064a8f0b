#pragma once
// Scenery for the tracks made in code, prepared once by a track's maker and
// placed by its template at every build: a few merged meshes (one renderer
// each, so a track draws a handful of objects however many props it has) and
// the static box colliders of the solid props. Also the small deterministic
// noise the painters use for patches and bumps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/tracks/TrackKit.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace content::tracks {

class Scenery {
public:
    // A merged mesh, drawn from the track root's origin (terrain-local metres).
    void addMesh(sr::Mesh mesh, sr::Material material = {}, bool castShadows = true);
    // A static box collider: centre and rotation terrain-local, full extents.
    void addSolid(const std::string& name, sr::Vec3 centre, sr::Quat rotation, sr::Vec3 size);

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

// Distance to a centre line for a painter that asks at every terrain sample:
// a field of distances and stations on a grid of `cell` m, made once by
// sweeping every metre of the line over the nodes within `reach` of it, then
// read by interpolation. Much cheaper than an exact lookup per sample, and
// within a few centimetres of it.
class LineDistance {
public:
    LineDistance(std::shared_ptr<const CentreLine> line, sr::Vec2 size, float reach = 40.0f, float cell = 2.0f);
    // The distance from p to the line, capped at min(reach, the field's reach),
    // and the station of the nearest point (-1 at the cap).
    CentreLine::Nearest nearest(sr::Vec2 p, float reach) const;
    float operator()(sr::Vec2 p, float reach) const { return nearest(p, reach).distance; }
    const CentreLine& line() const { return *line_; }

private:
    std::shared_ptr<const CentreLine> line_;
    float reach_, cell_;
    int nx_, nz_;
    std::vector<float> distance_;  // per node, capped at reach_
    std::vector<float> station_;   // per node, -1 beyond reach_
};

// A repeatable pseudo-random value in 0..1 for integer i under `seed`.
float hash01(int i, uint32_t seed);
// Smooth value noise in 0..1 on a unit lattice: (x, z) in lattice cells.
float valueNoise(float x, float z, uint32_t seed);

}  // namespace content::tracks
