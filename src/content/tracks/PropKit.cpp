#include "content/tracks/PropKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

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
    // A large merge spread over the whole track (every pine, every house) is
    // cut into square tiles, each its own renderer: the renderer then skips the
    // tiles out of view or beyond the draw distance, where a single merge
    // would have every one of its triangles set up on every frame. Small
    // merges stay whole: each draw has a cost of its own.
    sr::Vec3 lo = mesh.vertices.front().position, hi = lo;
    for (const sr::MeshVertex& v : mesh.vertices) {
        lo = {std::min(lo.x, v.position.x), lo.y, std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), hi.y, std::max(hi.z, v.position.z)};
    }
    if (std::max(hi.x - lo.x, hi.z - lo.z) <= kPropTileMetres || mesh.indices.size() / 3 <= kPropTileTriangles) {
        parts_.push_back({std::make_shared<const sr::Mesh>(std::move(mesh)), material, castShadows});
        return;
    }
    std::map<std::pair<int, int>, std::vector<uint32_t>> tiles;  // the first index of each triangle
    for (uint32_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t* tri = &mesh.indices[t];
        sr::Vec3 c = (mesh.vertices[tri[0]].position + mesh.vertices[tri[1]].position + mesh.vertices[tri[2]].position) / 3.0f;
        tiles[{static_cast<int>(std::floor((c.x - lo.x) / kPropTileMetres)),
               static_cast<int>(std::floor((c.z - lo.z) / kPropTileMetres))}].push_back(t);
    }
    std::vector<uint32_t> at(mesh.vertices.size(), 0);  // source vertex -> its index in the tile + 1
    for (const auto& [key, triangles] : tiles) {
        sr::Mesh tile{mesh.name, {}, {}};
        tile.indices.reserve(triangles.size() * 3);
        for (uint32_t t : triangles)
            for (int k = 0; k < 3; ++k) {
                uint32_t& v = at[mesh.indices[t + k]];
                if (!v) {
                    tile.vertices.push_back(mesh.vertices[mesh.indices[t + k]]);
                    v = static_cast<uint32_t>(tile.vertices.size());
                }
                tile.indices.push_back(v - 1);
            }
        for (uint32_t t : triangles)
            for (int k = 0; k < 3; ++k) at[mesh.indices[t + k]] = 0;
        parts_.push_back({std::make_shared<const sr::Mesh>(std::move(tile)), material, castShadows});
    }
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
