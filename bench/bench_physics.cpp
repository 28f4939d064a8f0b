// Cost of physics for one car on a 513 x 513 heightfield: one world step, and a
// whole headless engine run (reported as times faster than real time); and the
// cost of building that heightfield's collider, with its internal-edge data made
// by walking the grid against Bullet's own connectivity search.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"
#include "platform/bullet/HeightfieldEdges.h"

using namespace sr;

namespace {

std::shared_ptr<TerrainData> hills(int n) {
    auto d = std::make_shared<TerrainData>();
    d->size = {1000.0f, 40.0f, 1000.0f};
    d->setHeightmapResolution(n);
    std::vector<float> h(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z) * n + x] = 0.5f + 0.1f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
    d->setHeights(h);
    return d;
}

struct World {
    Engine engine;
    Body* body = nullptr;
    std::vector<WheelCollider*> wheels;

    World() {
        Scene& scene = engine.scene();
        SceneObject& t = scene.create("terrain");
        t.add<Terrain>().terrainData = hills(513);
        t.placement().setPosition({-500.0f, -20.0f, -500.0f});
        SceneObject& car = scene.create("player");
        body = &car.add<Body>();
        body->setMass(1200.0f);
        auto& box = car.add<BoxCollider>();
        box.center = {0.0f, 0.45f, 0.0f};
        box.size = {1.7f, 0.5f, 4.0f};
        for (float x : {-0.8f, 0.8f})
            for (float z : {1.35f, -1.35f}) {
                SceneObject& w = scene.create("wheel", &car);
                w.placement().setLocalPosition({x, 0.1f, z});
                wheels.push_back(&w.add<WheelCollider>());
            }
        body->setCenterOfMass({0.0f, 0.25f, 0.0f});
        car.placement().setPosition({0.0f, 2.0f, 0.0f});
        engine.frame(0.02f);  // builds the heightfield and the car
        for (int i = 2; i < 4; ++i) wheels[i]->motorTorque = 600.0f;
        wheels[0]->steerAngle = wheels[1]->steerAngle = 8.0f;  // circles and slides about
    }

    // Brings the car back to the middle (a teleport) before it can drive off the edge.
    void stayOnTerrain() {
        Placement& pl = body->object().placement();
        Vec3 p = pl.position();
        if (p.x * p.x + p.z * p.z < 300.0f * 300.0f) return;
        Terrain* t = engine.scene().find("terrain")->get<Terrain>();
        pl.setPosition({0.0f, t->object().placement().position().y + t->sampleHeight({}) + 1.0f, 0.0f});
    }
};

void BM_WorldStepCarOn513Heightfield(benchmark::State& state) {
    World w;
    PhysicsWorld& physics = w.engine.physics();
    for (int i = 0; i < 100; ++i) physics.worldStep(0.02f);  // get it rolling
    long n = 0;
    float speed = 0.0f;
    for (auto _ : state) {
        physics.worldStep(0.02f);
        speed += w.body->velocity().length();
        if (++n % 1000 == 0) w.stayOnTerrain();
    }
    state.counters["mean_speed_m_per_s"] = n ? speed / static_cast<float>(n) : 0.0f;
}
BENCHMARK(BM_WorldStepCarOn513Heightfield)->Unit(benchmark::kMicrosecond);

void BM_HeadlessRunFasterThanRealTime(benchmark::State& state) {
    World w;
    double simulated = 0.0, wall = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        w.engine.runFor(10.0f);  // 600 frames of 1/60 s, 500 physics steps
        w.stayOnTerrain();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 10.0;
    }
    state.counters["x_realtime"] = simulated / wall;
}
BENCHMARK(BM_HeadlessRunFasterThanRealTime)->Unit(benchmark::kMillisecond)->Iterations(5);

// A whole collider build: a world, the heightfield and its edge data.
void BM_BuildHeightfield513(benchmark::State& state) {
    auto data = hills(513);
    for (auto _ : state) {
        Engine engine;
        SceneObject& t = engine.scene().create("terrain");
        t.add<Terrain>().terrainData = data;
        engine.frame(0.02f);
    }
}
BENCHMARK(BM_BuildHeightfield513)->Unit(benchmark::kMillisecond)->Iterations(3);

// The internal-edge pass alone, on the shape the terrain collider makes: n x n
// samples (513: a track's terrain; 257: the proving ground's).
template <bool kBulletSearch>
void BM_EdgeInfo(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto data = hills(n);
    std::vector<float> h(data->heights());
    for (float& v : h) v *= data->size.y;
    const float cell = data->size.x / static_cast<float>(n - 1);
    for (auto _ : state) {
        btHeightfieldTerrainShape shape(n, n, h.data(), 0.0f, data->size.y, 1, false);
        shape.setLocalScaling(btVector3(cell, 1.0f, cell));
        if (kBulletSearch) {
            btTriangleInfoMap map;
            btGenerateInternalEdgeInfo(&shape, &map);
            benchmark::DoNotOptimize(map.size());
        } else {
            HeightfieldEdgeMap map;
            generateHeightfieldEdgeInfo(shape, n, n, map);
            benchmark::DoNotOptimize(map.size());
        }
    }
}
BENCHMARK_TEMPLATE(BM_EdgeInfo, true)->Name("BM_EdgeInfo_BulletSearch")->Arg(257)->Arg(513)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_TEMPLATE(BM_EdgeInfo, false)->Name("BM_EdgeInfo_GridWalk")->Arg(257)->Arg(513)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
