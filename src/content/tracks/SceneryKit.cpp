/*
 * Collects merged meshes and box colliders for a track and creates scene objects from them on
 * request, and supplies the distance lookup and hash noise used to lay out and paint it. Scenery
 * is filled first; place() is const and can then be repeated for each build, sharing the same mesh
 * data. LineDistance trades one pass over a coarse grid for fewer exact line searches later. The
 * noise functions all draw on one integer hash, so equal inputs give equal values.
 */
#include "content/tracks/SceneryKit.h"

#include <algorithm>
#include <cmath>

#include "content/mesh/Shapes.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace content::tracks {
namespace {

uint32_t mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    return h ^ (h >> 16);
}

float lattice(int x, int z, uint32_t seed) {
    // Negative coordinates wrap to large unsigned values, which is well defined, so the noise
    // carries on across zero.
    uint32_t h = mix(static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(z) * 0xd8163841u ^ seed * 0xcb1ab31fu);
    // A float holds 24 bits exactly, so both 0 and 1 can come out.
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

// m: the grid keeps distances up to this; beyond it a node only says "at least this far".
constexpr float kCoarseReach = 40.0f;

}  // namespace

void Scenery::addMesh(sr::Mesh mesh, sr::Material material, bool castShadows) {
    if (mesh.indices.empty()) return;
    parts_.push_back({std::make_shared<const sr::Mesh>(std::move(mesh)), material, castShadows});
}

void Scenery::addSolid(const std::string& name, sr::Vec3 centre, sr::Quat rotation, sr::Vec3 size) {
    solids_.push_back({name, centre, rotation, size});
}

// Every call adds a fresh set of objects and removes none, so call it once per root.
void Scenery::place(sr::SceneObject& root) const {
    sr::Scene& scene = root.scene();
    for (const Part& p : parts_) {
        sr::SceneObject& o = scene.create(p.mesh->name, &root);
        auto& r = o.add<sr::MeshRenderer>();
        r.mesh = p.mesh;
        r.material = p.material;
        r.castShadows = p.castShadows;
    }
    for (const Solid& s : solids_) {
        sr::SceneObject& o = scene.create(s.name, &root);
        o.placement().setLocalPosition(s.centre);
        o.placement().setLocalRotation(s.rotation);
        o.add<sr::BoxCollider>().size = s.size;
    }
}

size_t Scenery::triangleCount() const {
    size_t n = 0;
    for (const Part& p : parts_) n += shapes::triangleCount(*p.mesh);
    return n;
}

LineDistance::LineDistance(std::shared_ptr<const CentreLine> line, sr::Vec2 size, float cell)
    : line_(std::move(line)), cell_(cell) {
    // One node more than the cells, so the far edge is covered: 10 m at a cell of 4 m gives nodes
    // at 0, 4, 8 and 12.
    nx_ = static_cast<int>(std::ceil(size.x / cell)) + 1;
    nz_ = static_cast<int>(std::ceil(size.y / cell)) + 1;
    coarse_.resize(static_cast<size_t>(nx_) * nz_);
    for (int z = 0; z < nz_; ++z)
        for (int x = 0; x < nx_; ++x)
            coarse_[static_cast<size_t>(z) * nx_ + x] =
                line_->nearest({static_cast<float>(x) * cell, static_cast<float>(z) * cell}, kCoarseReach).distance;
}

float LineDistance::operator()(sr::Vec2 p, float reach) const {
    // Points off the grid use the nearest edge node; `away` grows to match, so the bound below
    // still holds.
    int x = std::clamp(static_cast<int>(std::lround(p.x / cell_)), 0, nx_ - 1);
    int z = std::clamp(static_cast<int>(std::lround(p.y / cell_)), 0, nz_ - 1);
    float node = coarse_[static_cast<size_t>(z) * nx_ + x];
    float dx = p.x - static_cast<float>(x) * cell_, dz = p.y - static_cast<float>(z) * cell_;
    float away = std::sqrt(dx * dx + dz * dz);
    // The line is at least node - away from p (and beyond the cap, at least cap - away).
    if (node - away >= reach) return reach;
    return line_->nearest(p, reach).distance;
}

float hash01(int i, uint32_t seed) { return lattice(i, 0x5bd1e995, seed); }

float valueNoise(float x, float z, uint32_t seed) {
    // floor, not a plain cast, keeps cells whole below zero: -0.25 lies in cell -1 at 0.75.
    float fx = std::floor(x), fz = std::floor(z);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = x - fx, tz = z - fz;
    // The eased weights have zero slope at cell edges, so neighbouring cells join without a
    // crease.
    tx = tx * tx * (3.0f - 2.0f * tx);
    tz = tz * tz * (3.0f - 2.0f * tz);
    float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
    float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

}  // namespace content::tracks
