#include "platform/bullet/BulletShapes.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Terrain.h"
#include "platform/bullet/HeightfieldEdges.h"

namespace sr {

namespace {

Vec3 mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
Vec3 absv(Vec3 a) { return {std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)}; }

void complain(const Collider& c, const std::string& what) {
    contentError(c.componentName(), c.object().name(), what + "; it takes no part in physics");
}

bool scaledPoints(const MeshCollider& m, Vec3 scale, std::vector<Vec3>& out) {
    out.clear();
    for (Vec3 v : m.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
        out.push_back(mul(v, scale));
    }
    return out.size() >= 3;
}

}  // namespace

std::unique_ptr<btCollisionShape> makeConvexShape(const Collider& c, Vec3 scale, ConvexInfo& info) {
    if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
        Vec3 half = absv(mul(box->size, scale)) * 0.5f;
        if (!(half.x > 0.0f && half.y > 0.0f && half.z > 0.0f)) {
            complain(c, "box size must be positive");
            return nullptr;
        }
        info.offset = info.centre = mul(box->center, scale);
        info.volume = 8.0f * half.x * half.y * half.z;
        // No margin outside the box: a 4 cm skin would lift bodies off the ground.
        auto shape = std::make_unique<btBoxShape>(toBt(half));
        return shape;
    }
    if (auto* sph = dynamic_cast<const SphereCollider*>(&c)) {
        Vec3 s = absv(scale);
        float r = sph->radius * std::max({s.x, s.y, s.z});
        if (!(r > 0.0f)) {
            complain(c, "sphere radius must be positive");
            return nullptr;
        }
        info.offset = info.centre = mul(sph->center, scale);
        info.volume = 4.0f / 3.0f * kPi * r * r * r;
        return std::make_unique<btSphereShape>(r);
    }
    if (auto* mesh = dynamic_cast<const MeshCollider*>(&c)) {
        std::vector<Vec3> pts;
        if (!scaledPoints(*mesh, scale, pts)) {
            complain(c, "mesh needs at least 3 finite vertices");
            return nullptr;
        }
        auto hull = std::make_unique<btConvexHullShape>();
        Vec3 lo = pts[0], hi = pts[0];
        for (Vec3 p : pts) {
            hull->addPoint(toBt(p), false);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        hull->recalcLocalAabb();
        info.offset = {};
        info.centre = (lo + hi) * 0.5f;
        // The bounding box stands in for the hull's volume: it only weighs the mass split.
        Vec3 e = hi - lo;
        info.volume = std::max(1e-6f, e.x * e.y * e.z);
        return hull;
    }
    complain(c, "this collider kind cannot be part of a body");
    return nullptr;
}

namespace {

bool buildMesh(ColliderImpl& ci, const MeshCollider& m, Vec3 scale) {
    std::vector<Vec3> pts;
    if (!scaledPoints(m, scale, pts) || m.triangles.size() < 3 || m.triangles.size() % 3 != 0) {
        complain(m, "mesh needs finite vertices and whole triangles");
        return false;
    }
    for (int i : m.triangles)
        if (i < 0 || i >= static_cast<int>(pts.size())) {
            complain(m, "triangle index " + std::to_string(i) + " is outside the vertex list");
            return false;
        }
    ci.verts.clear();
    for (Vec3 p : pts) ci.verts.insert(ci.verts.end(), {p.x, p.y, p.z});
    ci.indices = m.triangles;
    ci.meshData = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(ci.indices.size() / 3), ci.indices.data(), 3 * static_cast<int>(sizeof(int)),
        static_cast<int>(pts.size()), ci.verts.data(), 3 * static_cast<int>(sizeof(btScalar)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(ci.meshData.get(), true);
    ci.edgeInfo = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(shape.get(), ci.edgeInfo.get());
    ci.shape = std::move(shape);
    ci.offset = btVector3(0, 0, 0);
    return true;
}

// A heightfield collider's parts, made from the terrain's data alone.
struct Heightfield {
    std::vector<float> heights;  // metres; the shape reads them in place
    std::unique_ptr<btHeightfieldTerrainShape> shape;
    std::unique_ptr<HeightfieldEdgeMap> edges;
};

bool usableTerrain(const TerrainData& d) { return d.size.x > 0.0f && d.size.z > 0.0f && d.size.y >= 0.0f; }

std::unique_ptr<Heightfield> makeHeightfield(const TerrainData& d) {
    auto made = std::make_unique<Heightfield>();
    int n = d.heightmapResolution();
    made->heights.resize(d.heights().size());
    for (size_t i = 0; i < made->heights.size(); ++i) made->heights[i] = d.heights()[i] * d.size.y;
    float top = std::max(d.size.y, 1e-3f);
    // Bullet reads data[z * n + x] (x the first, "width" index) without copying it,
    // and centres the shape on its bounds: the object goes to the middle of the
    // rectangle at half of the 0..top height range.
    made->shape = std::make_unique<btHeightfieldTerrainShape>(n, n, made->heights.data(), 0.0f, top, 1, false);
    made->shape->setLocalScaling(
        btVector3(d.size.x / static_cast<float>(n - 1), 1.0f, d.size.z / static_cast<float>(n - 1)));
    made->edges = std::make_unique<HeightfieldEdgeMap>();
    generateHeightfieldEdgeInfo(*made->shape, n, n, *made->edges);
    return made;
}

const char kHeightfieldKey = 0;  // its address names the heightfield's preparer

bool buildTerrain(ColliderImpl& ci, const Terrain& t) {
    if (!t.terrainData) {
        complain(t, "terrain has no terrain data");
        return false;
    }
    const TerrainData& d = *t.terrainData;
    ci.builtData = d.version();  // a failed build is not retried (nor logged) until the data changes
    if (!usableTerrain(d)) {
        complain(t, "terrain size must be positive along x and z");
        return false;
    }
    // Made ahead when the track was (the same data, so the same collider), or here.
    std::shared_ptr<Heightfield> made = std::static_pointer_cast<Heightfield>(takePreparedTerrain(t.terrainData, &kHeightfieldKey));
    if (!made) made = makeHeightfield(d);
    ci.heights = std::move(made->heights);  // the vector's buffer moves with it: the shape's pointer holds
    ci.edgeInfo = std::move(made->edges);
    ci.offset = btVector3(d.size.x * 0.5f, std::max(d.size.y, 1e-3f) * 0.5f, d.size.z * 0.5f);
    ci.shape = std::move(made->shape);
    return true;
}

}  // namespace

const void* heightfieldPreparerKey() { return &kHeightfieldKey; }

void offerHeightfieldPreparer() {
    addTerrainPreparer(&kHeightfieldKey, [](const TerrainData& d) -> std::shared_ptr<void> {
        if (!usableTerrain(d)) return nullptr;  // the build says why
        return std::shared_ptr<Heightfield>(makeHeightfield(d));
    }, true);  // each terrain collider owns its shape
}

bool buildStandaloneShape(ColliderImpl& ci) {
    Collider& c = ci.collider;
    ci.shape.reset();
    ci.meshData.reset();
    ci.edgeInfo.reset();
    ci.offset = btVector3(0, 0, 0);
    if (auto* t = dynamic_cast<const Terrain*>(&c)) {
        if (c.isTrigger) complain(c, "a terrain cannot be a trigger");
        return !c.isTrigger && buildTerrain(ci, *t);
    }
    Vec3 scale = c.object().placement().lossyScale();
    auto* mesh = dynamic_cast<const MeshCollider*>(&c);
    if (mesh && !c.isTrigger) return buildMesh(ci, *mesh, scale);
    ConvexInfo info;
    ci.shape = makeConvexShape(c, scale, info);
    ci.offset = toBt(info.offset);
    return ci.shape != nullptr;
}

}  // namespace sr
