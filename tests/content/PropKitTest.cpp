// Merged prop meshes: a large merge spread over the track is placed as tiles
// (each culled on its own), every triangle kept once and none stretched
// across tiles; small or compact merges stay one renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/mesh/Shapes.h"
#include "content/tracks/PropKit.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace {

using content::tracks::Scenery;

// `count` small boxes along x, `spacing` m apart.
sr::Mesh row(const std::string& name, int count, float spacing) {
    sr::Mesh m{name, {}, {}};
    for (int i = 0; i < count; ++i) content::shapes::addBox(m, {i * spacing, 1, 0}, {1, 2, 1}, sr::Color::white());
    return m;
}

TEST(PropKit, AWideLargeMergeIsPlacedAsTilesAndSmallOrCompactOnesWhole) {
    const size_t perBox = row("one", 1, 0).indices.size() / 3;
    const int many = static_cast<int>(content::tracks::kPropTileTriangles / perBox) + 40;  // over the triangle bar
    struct Case { const char* name; int boxes; float spacing; bool tiled; };
    for (Case c : {Case{"wide", many, 600.0f / many, true}, Case{"compact", many, 100.0f / many, false},
                   Case{"few", 10, 60.0f, false}}) {
        SCOPED_TRACE(c.name);
        sr::Engine engine;
        sr::Scene& scene = engine.scene();
        Scenery sc;
        sr::Mesh m = row(c.name, c.boxes, c.spacing);
        const size_t triangles = m.indices.size() / 3;
        sc.addMesh(std::move(m));
        EXPECT_EQ(sc.triangleCount(), triangles);
        sr::SceneObject& root = scene.create("root");
        sc.place(root);
        std::vector<sr::MeshRenderer*> parts = scene.componentsOfType<sr::MeshRenderer>();
        if (!c.tiled) {
            EXPECT_EQ(parts.size(), 1u);
            continue;
        }
        EXPECT_GE(parts.size(), 4u);
        for (const sr::MeshRenderer* r : parts) {
            EXPECT_EQ(r->object().name(), c.name);
            float lo = 1e9f, hi = -1e9f;
            for (uint32_t i : r->mesh->indices) {
                ASSERT_LT(i, r->mesh->vertices.size());
                lo = std::min(lo, r->mesh->vertices[i].position.x), hi = std::max(hi, r->mesh->vertices[i].position.x);
            }
            EXPECT_LE(hi - lo, content::tracks::kPropTileMetres + 2.0f) << "a tile reaches past its side";
        }
    }
}

}  // namespace
