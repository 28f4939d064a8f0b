// The heightfield's internal-edge data made by walking the grid is what Bullet's
// own connectivity search stores: the same triangles, edge angles and flags.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/bullet/HeightfieldEdges.h"

namespace {

using sr::generateHeightfieldEdgeInfo;

struct Field {
    const char* name;
    int width, length;
    btVector3 scale;
    std::function<float(int x, int z, uint32_t& rng)> height;  // m
    bool someHaveNoArea = false;  // and no entry; otherwise every triangle has one
};

float unit(uint32_t& rng) {
    rng = rng * 1664525u + 1013904223u;
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

const Field kFields[] = {
    {"bumps 5x5", 5, 5, {2.0f, 1.0f, 2.0f}, [](int, int, uint32_t& r) { return 3.0f * unit(r); }},
    {"bumps 17x9", 17, 9, {1.5f, 1.0f, 0.75f}, [](int, int, uint32_t& r) { return 2.0f * unit(r); }},
    {"bumps 9x17", 9, 17, {0.5f, 1.0f, 3.0f}, [](int, int, uint32_t& r) { return 1.0f * unit(r); }},
    // Slopes of a few degrees: many edges fold by less than the planar limit.
    {"gentle 17x17", 17, 17, {4.0f, 1.0f, 4.0f}, [](int, int, uint32_t& r) { return 0.2f * unit(r); }},
    {"flat 5x5", 5, 5, {2.0f, 1.0f, 2.0f}, [](int, int, uint32_t&) { return 1.0f; }},
    {"one cell", 2, 2, {3.0f, 1.0f, 3.0f}, [](int x, int z, uint32_t&) { return x == 1 && z == 1 ? 1.0f : 0.0f; }},
    {"ridge along x 9x9", 9, 9, {1.0f, 1.0f, 1.0f}, [](int, int z, uint32_t&) { return z == 4 ? 2.0f : 0.0f; }},
    {"ridge across the diagonals 9x9", 9, 9, {1.0f, 1.0f, 1.0f},
     [](int x, int z, uint32_t&) { return 3.0f - std::fabs(static_cast<float>(x - z)); }},
    {"pit 9x9", 9, 9, {1.0f, 1.0f, 1.0f}, [](int x, int z, uint32_t&) { return x == 4 && z == 4 ? 0.0f : 1.5f; }},
    // Cells a tenth of a millimetre across: flat ones have no area, and Bullet
    // keeps nothing for them; the bump's do.
    {"slivers 9x9", 9, 9, {1e-4f, 1.0f, 0.5f}, [](int x, int z, uint32_t&) { return x == 4 && z == 4 ? 1.0f : 0.0f; }, true},
    // Finer still: grid points may count as one vertex, and Bullet's search decides.
    {"finer than the equal-vertex distance 5x5", 5, 5, {5e-5f, 1.0f, 0.5f},
     [](int, int, uint32_t& r) { return 1.0f * unit(r); }},
    // Part ids past 1023 set the key's top bit.
    {"wide 600x3", 600, 3, {1.0f, 1.0f, 1.0f}, [](int, int, uint32_t& r) { return 1.0f * unit(r); }},
    {"cliff 9x5", 9, 5, {0.5f, 1.0f, 0.5f}, [](int x, int, uint32_t&) { return x < 4 ? 0.0f : 20.0f; }},
};

struct Maps {
    std::vector<float> heights;
    std::unique_ptr<btHeightfieldTerrainShape> ours, bullets;
    sr::HeightfieldEdgeMap direct;
    btTriangleInfoMap searched;
};

// Two shapes over the same samples, set up as the terrain collider sets its up:
// heights from 0 to the top, y up, cells split the default way.
void build(const Field& f, Maps& m) {
    uint32_t rng = 12345u;
    m.heights.resize(static_cast<size_t>(f.width) * f.length);
    float top = 1e-3f;
    for (int z = 0; z < f.length; ++z)
        for (int x = 0; x < f.width; ++x) {
            float h = f.height(x, z, rng);
            m.heights[static_cast<size_t>(z) * f.width + x] = h;
            top = std::max(top, h);
        }
    auto shape = [&] {
        auto s = std::make_unique<btHeightfieldTerrainShape>(f.width, f.length, m.heights.data(), 0.0f, top, 1, false);
        s->setLocalScaling(f.scale);
        return s;
    };
    m.ours = shape();
    m.bullets = shape();
    generateHeightfieldEdgeInfo(*m.ours, f.width, f.length, m.direct);
    btGenerateInternalEdgeInfo(m.bullets.get(), &m.searched);
}

TEST(PhysicsHeightfieldEdges, GridWalkStoresWhatBulletsSearchStores) {
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.name);
        Maps m;
        build(f, m);
        EXPECT_EQ(m.ours->getTriangleInfoMap(), &m.direct);
        ASSERT_EQ(m.direct.size(), m.searched.size());
        int folded = 0;
        for (int i = 0; i < m.searched.size(); ++i) {
            btHashInt key = m.searched.getKeyAtIndex(i);
            const btTriangleInfo& want = *m.searched.getAtIndex(i);
            const btTriangleInfo* got = m.direct.find(key);
            std::string where = "triangle key " + std::to_string(key.getUid1());
            ASSERT_NE(got, nullptr) << where;
            EXPECT_EQ(got->m_flags, want.m_flags) << where;
            EXPECT_NEAR(got->m_edgeV0V1Angle, want.m_edgeV0V1Angle, 1e-4f) << where;
            EXPECT_NEAR(got->m_edgeV1V2Angle, want.m_edgeV1V2Angle, 1e-4f) << where;
            EXPECT_NEAR(got->m_edgeV2V0Angle, want.m_edgeV2V0Angle, 1e-4f) << where;
            for (btScalar a : {want.m_edgeV0V1Angle, want.m_edgeV1V2Angle, want.m_edgeV2V0Angle})
                folded += a != 0 && a != SIMD_2_PI;
        }
        if (!f.someHaveNoArea) {
            // Every triangle of the grid has a neighbour across its diagonal.
            EXPECT_EQ(m.searched.size(), 2 * (f.width - 1) * (f.length - 1));
        } else {
            EXPECT_LT(m.searched.size(), 2 * (f.width - 1) * (f.length - 1)) << "some triangles have no area";
            EXPECT_GT(m.searched.size(), 0);
        }
        if (std::string(f.name).rfind("flat", 0) == 0) {
            EXPECT_EQ(folded, 0);
        } else {
            EXPECT_GT(folded, 0) << "the case should have folded edges to compare";
        }
    }
}

}  // namespace
