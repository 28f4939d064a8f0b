// Terrain: the heightfield collides where sampleHeight says the ground is, a fast
// body cannot pass through it, and texture-weight lookups never leave the map.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/bullet/BulletShapes.h"
#include "support/PhysicsFixture.h"

using namespace physics_test;

TEST(PhysicsTerrain, CollisionSurfaceAndSampledHeightAgreeEverywhere) {
    Engine engine;
    Vec3 corner{-40.0f, -5.0f, 20.0f};
    // Rough enough that the two triangles of a cell differ.
    Terrain& terrain = makeTerrain(engine.scene(), hillyData(33, {64.0f, 10.0f, 48.0f}, 0.8f), corner);
    engine.frame(0.02f);  // joins the world at the first physics step
    int checked = 0;
    for (int i = 0; i < 400; ++i) {
        float x = corner.x + 64.0f * std::fmod((i + 0.5f) * 0.6180339f, 1.0f);
        float z = corner.z + 48.0f * std::fmod((i + 0.5f) * 0.4142135f, 1.0f);
        RaycastHit hit;
        ASSERT_TRUE(engine.physics().raycast({x, 50.0f, z}, {0, -1, 0}, 100.0f, hit)) << x << ", " << z;
        float expect = corner.y + terrain.sampleHeight({x, 0.0f, z});
        EXPECT_NEAR(hit.point.y, expect, 0.002f) << "at " << x << ", " << z;
        Vec3 n = terrain.sampleNormal({x, 0.0f, z});
        EXPECT_GT(dot(n, hit.normal), 0.9999f) << "at " << x << ", " << z;
        EXPECT_EQ(hit.object.get(), &terrain.object());
        ++checked;
    }
    EXPECT_EQ(checked, 400);
}

TEST(PhysicsTerrain, SampleHeightOutsideTheRectangleTakesTheNearestEdge) {
    Engine engine;
    auto data = hillyData(17, {32.0f, 8.0f, 32.0f});
    Terrain& t = makeTerrain(engine.scene(), data, {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(t.sampleHeight({-5.0f, 0.0f, -5.0f}), data->getHeight(0, 0) * 8.0f);
    EXPECT_FLOAT_EQ(t.sampleHeight({40.0f, 0.0f, 40.0f}), data->getHeight(16, 16) * 8.0f);
    EXPECT_FLOAT_EQ(t.sampleHeight({2.0f, 0.0f, 0.0f}), data->getHeight(1, 0) * 8.0f);  // a grid point
}

TEST(PhysicsTerrain, ABodyFallingAt60MetresASecondDoesNotTunnel) {
    Engine engine;
    Terrain& terrain = makeTerrain(engine.scene(), hillyData(129, {256.0f, 10.0f, 256.0f}), {-128.0f, 0.0f, -128.0f});
    SceneObject& slab = engine.scene().create("slab");
    auto& body = slab.add<Body>();
    body.setMass(400.0f);
    auto& box = slab.add<BoxCollider>();
    box.size = {1.5f, 0.3f, 2.0f};  // thinner than one step of travel
    slab.placement().setPosition({3.0f, 30.0f, 7.0f});
    body.setVelocity({0.0f, -60.0f, 0.0f});
    float lowest = 1e9f;  // centre height above the ground, over the whole fall
    for (int frame = 0; frame < 120; ++frame) {
        engine.frame(1.0f / 60.0f);
        Vec3 p = slab.placement().position();
        lowest = std::min(lowest, p.y - terrain.sampleHeight(p));
    }
    EXPECT_GT(lowest, 0.0f) << "the slab's centre went below the ground";
    EXPECT_LT(lowest, 0.5f) << "and it did reach the ground";
    Vec3 p = slab.placement().position();
    EXPECT_GT(p.y, terrain.sampleHeight(p)) << "it is above the ground at the end";
}

TEST(PhysicsTerrain, ABodySlidingFastAlongTheGroundKeepsGoing) {
    // Fast motion along (and slightly into) the ground is not tunnelling: the
    // block slides on, slowed only by friction. Its centre of mass sits low, as
    // a car's does, so the sweep that guards against tunnelling starts touching the ground.
    Engine engine;
    makeTerrain(engine.scene(), hillyData(129, {512.0f, 0.0f, 512.0f}), {-256.0f, 0.0f, -256.0f});  // flat
    SceneObject& block = engine.scene().create("block");
    auto& body = block.add<Body>();
    body.setMass(400.0f);
    block.add<BoxCollider>().size = {1.6f, 1.2f, 3.0f};
    body.setCenterOfMass({0.0f, -0.5f, 0.0f});
    block.placement().setPosition({0.0f, 0.6f, -200.0f});
    body.setVelocity({0.0f, -1.0f, 60.0f});
    engine.runFor(1.0f);
    EXPECT_GT(block.placement().position().z, -200.0f + 40.0f);
    EXPECT_GT(block.placement().position().y, 0.0f);
}

TEST(PhysicsTerrain, WeightLookupsClampToTheEdgeOfTheMap) {
    TerrainData data;
    AlphaMap map(4, 5, 3);  // 4 rows (z) x 5 columns (x) x 3 layers
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            for (int l = 0; l < 3; ++l) map.set(r, c, l, r * 100.0f + c * 10.0f + l);
    data.setAlphamaps(map);
    EXPECT_EQ(data.alphamapHeight(), 4);
    EXPECT_EQ(data.alphamapWidth(), 5);
    EXPECT_EQ(data.alphamapLayers(), 3);
    AlphaMap all = data.getAlphamaps(0, 0, data.alphamapWidth(), data.alphamapHeight());
    struct Case {
        int row, column, layer;
        float expect;
    } cases[] = {
        {0, 0, 2, 2.0f},       {3, 4, 1, 341.0f},     // the corners
        {-1, 2, 0, 20.0f},     {-50, -50, 1, 1.0f},   // before the first row and column
        {4, 2, 0, 320.0f},     {99, 99, 2, 342.0f},   // beyond the last
        {2, 5, 0, 240.0f},     {1, -3, 2, 102.0f},
        {1, 1, 3, 0.0f},       {1, 1, -1, 0.0f},      // a layer the map lacks weighs nothing
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(all.at(c.row, c.column, c.layer), c.expect) << c.row << ", " << c.column << ", " << c.layer;
    EXPECT_FLOAT_EQ(AlphaMap().at(0, 0, 0), 0.0f) << "an empty map";
    // A block reaching past the map repeats its edge cells.
    AlphaMap block = data.getAlphamaps(3, 2, 4, 4);
    EXPECT_FLOAT_EQ(block.at(0, 0, 0), 230.0f);
    EXPECT_FLOAT_EQ(block.at(3, 3, 1), 341.0f);
}

TEST(PhysicsTerrain, WrongHeightCountsAreLoggedAndLeaveTheTerrainAlone) {
    std::vector<std::string> lines;
    setLogToStderr(false);
    int sink = addLogSink([&](std::string_view l) { lines.emplace_back(l); });
    TerrainData data;
    data.setHeightmapResolution(3);
    data.setHeights({0.5f, 0.5f});
    data.setHeights({0, 0, 0, 0, 2.0f, 0, 0, 0, -1.0f});  // out-of-range values clamp to 0..1
    removeLogSink(sink);
    setLogToStderr(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("2 heights for a 3 x 3 grid"), std::string::npos) << lines[0];
    EXPECT_FLOAT_EQ(data.getHeight(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(data.getHeight(2, 2), 0.0f);
}

// A heightfield made ahead on another thread (as a track's is, in the garage) is
// the collider the build would have made: a box tumbling down a hillside takes
// the same path on either, to the bit. The prepared one is taken by the build,
// once: a second terrain on the same data makes its own. Data edited after it
// was prepared gets a collider of its own.
TEST(PhysicsTerrain, AHeightfieldMadeAheadOnAWorkerIsTheOneTheBuildMakes) {
    auto run = [](const std::shared_ptr<TerrainData>& data, bool ahead, bool editAfter) {
        Engine engine;
        const void* key = heightfieldPreparerKey();
        if (ahead) {
            std::thread([data] { prepareTerrain(data); }).join();
            EXPECT_TRUE(hasPreparedTerrain(data, key));
        }
        if (editAfter) {
            data->setHeights(std::vector<float>(data->heights().size(), 0.3f));  // the hills levelled
            EXPECT_FALSE(hasPreparedTerrain(data, key)) << "prepared for the data as it was";
        }
        makeTerrain(engine.scene(), data, {-32.0f, 0.0f, -32.0f});
        SceneObject& box = engine.scene().create("box");
        auto& body = box.add<Body>();
        body.setMass(50.0f);
        box.add<BoxCollider>().size = {0.8f, 0.5f, 1.2f};
        box.placement().setPosition({3.0f, 12.0f, -4.0f});
        box.placement().setRotation(Quat::euler(20, 35, 10));
        body.setVelocity({4.0f, 0.0f, 6.0f});
        std::vector<Vec3> path;
        for (int frame = 0; frame < 150; ++frame) {
            engine.frame(1.0f / 60.0f);
            path.push_back(box.placement().position());
        }
        EXPECT_FALSE(hasPreparedTerrain(data, key)) << "the build took it";
        return path;
    };
    const std::vector<Vec3> inPlace = run(hillyData(65, {64.0f, 12.0f, 64.0f}, 0.6f), false, false);
    const std::vector<Vec3> ahead = run(hillyData(65, {64.0f, 12.0f, 64.0f}, 0.6f), true, false);
    ASSERT_EQ(inPlace.size(), ahead.size());
    for (size_t i = 0; i < inPlace.size(); ++i) ASSERT_EQ(inPlace[i], ahead[i]) << "frame " << i;
    EXPECT_LT(inPlace.back().y, 10.0f) << "the box came down onto the hillside";
    EXPECT_GT(distance(inPlace.front(), inPlace.back()), 3.0f) << "and moved along it";

    const std::vector<Vec3> levelled = run(hillyData(65, {64.0f, 12.0f, 64.0f}, 0.6f), false, true);
    const std::vector<Vec3> editedAfter = run(hillyData(65, {64.0f, 12.0f, 64.0f}, 0.6f), true, true);
    for (size_t i = 0; i < levelled.size(); ++i) ASSERT_EQ(levelled[i], editedAfter[i]) << "frame " << i;
    EXPECT_NE(levelled.back(), inPlace.back()) << "the levelled ground should send the box elsewhere";
}
