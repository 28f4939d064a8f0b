#include "content/tracks/SceneryKit.h"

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
    uint32_t h = mix(static_cast<uint32_t>(x) * 0x9e3779b1u ^ mix(static_cast<uint32_t>(z) + seed * 0x85ebca6bu));
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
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

float valueNoise(float x, float z, uint32_t seed) {
    float fx = std::floor(x), fz = std::floor(z);
    int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    float tx = x - fx, tz = z - fz;
    tx = tx * tx * (3.0f - 2.0f * tx);
    tz = tz * tz * (3.0f - 2.0f * tz);
    float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
    float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

}  // namespace content::tracks
