// The proving ground: terrain heights and weights painted from the course
// layout, the gates, the hollow's water, the ramp and the sun.
#include "content/proving/ProvingGround.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Sunlight.h"
#include "content/mesh/EdgeWalls.h"
#include "content/proving/Course.h"
#include "content/proving/Props.h"
#include "platform/Render.h"
#include "platform/Scene.h"

namespace content {
namespace {

using namespace proving;

constexpr int kGrass = 0, kDirt = 1, kRoad = 2, kRock = 3;  // weight-map layers; kRoad is the grip layer

std::shared_ptr<sr::TerrainData> paintTerrain() {
    auto data = std::make_shared<sr::TerrainData>();
    data->size = {kSize, kHeightRange, kSize};
    data->setHeightmapResolution(kHeightRes);
    std::vector<float> heights(static_cast<size_t>(kHeightRes) * kHeightRes);
    const float cell = kSize / static_cast<float>(kHeightRes - 1);
    for (int z = 0; z < kHeightRes; ++z)
        for (int x = 0; x < kHeightRes; ++x) {
            float wx = -kSize * 0.5f + static_cast<float>(x) * cell;
            float wz = -kSize * 0.5f + static_cast<float>(z) * cell;
            heights[static_cast<size_t>(z) * kHeightRes + x] = (groundHeight(wx, wz) - kBaseY) / kHeightRange;
        }
    data->setHeights(heights);

    sr::AlphaMap weights(kAlphaRes, kAlphaRes, 4);
    const float acell = kSize / static_cast<float>(kAlphaRes - 1);
    for (int row = 0; row < kAlphaRes; ++row)
        for (int col = 0; col < kAlphaRes; ++col) {
            float wx = -kSize * 0.5f + static_cast<float>(col) * acell;
            float wz = -kSize * 0.5f + static_cast<float>(row) * acell;
            float d = roadDistanceUpTo(wx, wz, kRoadHalfWidth + kShoulder + 2.0f);  // where the dirt ends
            // Inside the course's ends only: the paving stops a little past the gates.
            bool onCourse = wz > kStartZ - 15.0f && wz < kGateZ[6] + 25.0f;
            float road = onCourse ? 1.0f - smoothstep(kRoadHalfWidth, kRoadHalfWidth + 1.0f, d) : 0.0f;
            float dirt = (1.0f - road) * (1.0f - smoothstep(kRoadHalfWidth + kShoulder - 1.0f,
                                                         kRoadHalfWidth + kShoulder + 2.0f, d));
            float r = std::hypot(wx - kLakeX, wz - kLakeZ);
            float rock = (1.0f - road - dirt) * smoothstep(kLakeRadius * 0.4f, kLakeRadius * 0.9f, r) *
                         (1.0f - smoothstep(kLakeRadius * 0.9f, kLakeRadius * 1.2f, r));
            float grass = std::max(0.0f, 1.0f - road - dirt - rock);
            weights.set(row, col, kGrass, grass);
            weights.set(row, col, kDirt, dirt);
            weights.set(row, col, kRoad, road);
            weights.set(row, col, kRock, rock);
        }
    data->setAlphamaps(std::move(weights));
    data->layerLooks = {sr::GroundLook::Grass, sr::GroundLook::Dirt, sr::GroundLook::Road, sr::GroundLook::Rock};
    return data;
}

sr::Vec3 onRoad(float z, float above = 0.0f) { return {roadX(z), groundHeight(roadX(z), z) + above, z}; }

}  // namespace

ProvingGround buildProvingGround(sr::Engine& engine) {
    sr::Scene& scene = engine.scene();
    ProvingGround g;
    sr::SceneObject& root = scene.create("ProvingGround");
    root.setTag("Terrain");
    root.placement().setPosition({-kSize * 0.5f, kBaseY, -kSize * 0.5f});
    g.root = &root;
    g.terrain = &root.add<sr::Terrain>();
    g.terrain->terrainData = paintTerrain();
    g.terrain->friction = 0.8f;
    // The edge banks slow a wandering car; the walls hold one that comes fast.
    buildEdgeWalls(*g.terrain);

    for (int i = 0; i < 7; ++i) {
        bool end = i == 0 || i == 6;
        std::string letters = i == 0 ? "Start" : i == 6 ? "Finish" : std::to_string(i);
        sr::Color banner = end ? sr::Color{0.8f, 0.12f, 0.1f, 1} : sr::Color{0.15f, 0.35f, 0.75f, 1};
        proving::buildGate(root, kGateNames[i], letters, onRoad(kGateZ[i]), roadYaw(kGateZ[i]), banner);
    }

    g.lakeCentre = {kLakeX, kLakeBottom, kLakeZ};
    proving::buildWater(root, {kLakeX, kWaterY, kLakeZ}, 0.62f * kLakeRadius);
    proving::buildRamp(root, {kRampX, groundHeight(kRampX, kRampZ), kRampZ}, 0.0f);  // driven up along +z

    buildSun(scene, "Sun", &root, 50.0f, 35.0f, {1.0f, 0.96f, 0.88f, 1}, 1.1f);

    g.start = onRoad(kStartZ, 0.6f);
    g.startYaw = roadYaw(kStartZ);
    // Centre-line points about 10 m apart from just past the start to 25 m past the Finish.
    for (float z = kStartZ + 10.0f; z <= kGateZ[6] + 25.0f; z += 9.5f) g.waypoints.push_back(onRoad(z));
    return g;
}

}  // namespace content
