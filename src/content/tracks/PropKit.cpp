#include "content/tracks/PropKit.h"

#include <cmath>
#include <memory>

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
    uint32_t h = mix(static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(z) * 0xd8163841u ^ seed * 0xcb1ab31fu);
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

float groundLattice(int x, int z, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

// Lattice values eased (zero slope at the nodes) and blended across a cell.
template <class Lattice>
float smoothLattice(float x, float z, uint32_t seed, Lattice value) {
    float fx = std::floor(x), fz = std::floor(z);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = x - fx, tz = z - fz;
    tx = tx * tx * (3.0f - 2.0f * tx);
    tz = tz * tz * (3.0f - 2.0f * tz);
    float a = value(ix, iz, seed), b = value(ix + 1, iz, seed);
    float c = value(ix, iz + 1, seed), d = value(ix + 1, iz + 1, seed);
    float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * tz;
}

}  // namespace

void Scenery::addMesh(sr::Mesh mesh, sr::Material material, bool castShadows) {
    if (mesh.indices.empty()) return;
    parts_.push_back({std::make_shared<const sr::Mesh>(std::move(mesh)), material, castShadows});
}

void Scenery::addSolid(const std::string& name, sr::Vec3 centre, sr::Quat rotation, sr::Vec3 size) {
    solids_.push_back({name, centre, rotation, size});
}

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

float hash01(int i, uint32_t seed) { return lattice(i, 0x5bd1e995, seed); }

float PropDice::next() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffffu) / 16777215.0f;
}

float valueNoise(float x, float z, uint32_t seed) { return smoothLattice(x, z, seed, lattice); }

float groundNoise(float x, float z, float cell, uint32_t seed) {
    return smoothLattice(x / cell, z / cell, seed, groundLattice);
}

}  // namespace content::tracks
