#pragma once
// A small physical world for the physics tests: an engine with real Bullet, flat
// or sloped box ground or a heightfield, and a simple car: a 1200 kg box body with
// four wheel colliders under it ("wheels/FL", "FR", "BL", "BR").
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"

namespace physics_test {

using namespace sr;

struct TestCar {
    SceneObject* root = nullptr;
    Body* body = nullptr;
    WheelCollider* fl = nullptr;
    WheelCollider* fr = nullptr;
    WheelCollider* bl = nullptr;
    WheelCollider* br = nullptr;

    std::array<WheelCollider*, 4> wheels() const { return {fl, fr, bl, br}; }
    Vec3 position() const { return root->placement().position(); }
    Vec3 forward() const { return root->placement().forward(); }
    float forwardSpeed() const { return dot(body->velocity(), forward()); }
    void brake(float torque) {
        for (auto* w : wheels()) w->brakeTorque = torque;
    }
    void drive(float rearTorque) {
        bl->motorTorque = br->motorTorque = rearTorque;
    }
    void steer(float degrees) { fl->steerAngle = fr->steerAngle = degrees; }
};

// The wheel mount sits 0.1 m above the body origin; with radius 0.4 and half of
// 0.3 m travel taken at rest, the origin rests 0.45 m above the ground.
constexpr float kRestHeight = 0.45f;

inline TestCar makeCar(Scene& scene, Vec3 pos, Quat rot = {}, const char* name = "car") {
    TestCar car;
    SceneObject& root = scene.create(name);
    car.body = &root.add<Body>();
    car.body->setMass(1200.0f);
    auto& box = root.add<BoxCollider>();
    box.center = {0.0f, 0.45f, 0.0f};
    box.size = {1.7f, 0.5f, 4.0f};
    SceneObject& wheels = scene.create("wheels", &root);
    struct Spot {
        const char* name;
        float x, z;
        WheelCollider** out;
    };
    for (Spot s : {Spot{"FL", -0.8f, 1.35f, &car.fl}, Spot{"FR", 0.8f, 1.35f, &car.fr},
                   Spot{"BL", -0.8f, -1.35f, &car.bl}, Spot{"BR", 0.8f, -1.35f, &car.br}}) {
        SceneObject& w = scene.create(s.name, &wheels);
        w.placement().setLocalPosition({s.x, 0.1f, s.z});
        auto& wc = w.add<WheelCollider>();
        wc.radius = 0.4f;
        wc.suspensionDistance = 0.3f;
        wc.suspensionSpring = {35000.0f, 4500.0f, 0.5f};
        *s.out = &wc;
    }
    car.body->setCenterOfMass({0.0f, 0.25f, 0.1f});  // low, a little forward
    root.placement().setPosition(pos);
    root.placement().setRotation(rot);
    car.root = &root;
    return car;
}

// Flat ground: its top face at height y.
inline SceneObject& makeGround(Scene& scene, float y = 0.0f) {
    SceneObject& g = scene.create("ground");
    auto& box = g.add<BoxCollider>();
    box.center = {0.0f, -0.5f, 0.0f};
    box.size = {400.0f, 1.0f, 400.0f};
    g.placement().setPosition({0.0f, y, 0.0f});
    return g;
}

// A plane through the origin rising towards +z at `degrees`; `rotation` tilts a
// car the same way.
inline SceneObject& makeSlope(Scene& scene, float degrees, Quat* rotation = nullptr) {
    SceneObject& g = scene.create("slope");
    auto& box = g.add<BoxCollider>();
    box.center = {0.0f, -0.5f, 0.0f};
    box.size = {60.0f, 1.0f, 200.0f};
    Quat r = Quat::axisAngle(Vec3::right(), -degrees);  // +z tilts up
    g.placement().setRotation(r);
    if (rotation) *rotation = r;
    return g;
}

// Gentle deterministic hills on an n x n grid.
inline std::shared_ptr<TerrainData> hillyData(int n, Vec3 size, float amplitude = 0.3f) {
    auto d = std::make_shared<TerrainData>();
    d->size = size;
    d->setHeightmapResolution(n);
    std::vector<float> h(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            h[static_cast<size_t>(z) * n + x] =
                0.5f + amplitude * 0.5f * std::sin(x * 0.37f) * std::cos(z * 0.23f) + 0.05f * std::sin(x * 1.7f + z * 2.3f);
    d->setHeights(h);
    return d;
}

inline Terrain& makeTerrain(Scene& scene, std::shared_ptr<TerrainData> data, Vec3 corner) {
    SceneObject& t = scene.create("terrain");
    auto& terrain = t.add<Terrain>();
    terrain.terrainData = std::move(data);
    t.placement().setPosition(corner);
    return terrain;
}

}  // namespace physics_test
