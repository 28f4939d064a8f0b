// No course lets a car leave its terrain: cars driven and reversed at the
// proving ground's edges at speed, from several directions and into a corner,
// stay on it; and the walls that hold them stand round any terrain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "app/GameSession.h"
#include "app/CourseRun.h"
#include "content/mesh/EdgeWalls.h"
#include "content/proving/Course.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Ui.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"
#include "support/ProvingGroundSession.h"

namespace {

using content::proving::groundHeight;
using content::proving::kSize;

struct Ground : testsupport::ProvingGroundSession {
    explicit Ground(int carNumber) : ProvingGroundSession(carNumber, "sr-edge-test") {}
    void place(float x, float z, float yaw) { ProvingGroundSession::place(x, z, yaw, 30); }
};

struct EdgeRun {
    const char* what;
    int car;
    float x, z, yaw;  // m, degrees; where the car stands
    float speed;      // m/s along its heading (negative: backwards)
    const char* pedal;
};

TEST(TerrainEdge, CarsDrivenOrReversedAtTheEdgeAtSpeedStayOnTheTerrain) {
    using namespace content::proving;
    const float startYaw = roadYaw(kStartZ);
    const EdgeRun runs[] = {
        {"reversing from the start line", 1, roadX(kStartZ), kStartZ, startYaw, -17.0f, "ReversePedal"},
        {"reversing from the start line, faster", 3, roadX(kStartZ), kStartZ, startYaw, -30.0f, "ReversePedal"},
        {"flat out east", 2, 150.0f, 20.0f, 90.0f, 35.0f, "GasPedal"},
        {"flat out west", 5, -150.0f, 60.0f, -90.0f, 35.0f, "GasPedal"},
        {"flat out north past the finish", 4, roadX(170.0f), 150.0f, 0.0f, 35.0f, "GasPedal"},
        {"reversing north", 6, 20.0f, 150.0f, 180.0f, -25.0f, "ReversePedal"},
        {"into the north-east corner", 1, 150.0f, 150.0f, 45.0f, 40.0f, "GasPedal"},
        {"into the south-west corner", 3, -150.0f, -150.0f, -135.0f, 40.0f, "GasPedal"},
    };
    testsupport::LogCapture quiet;
    for (const EdgeRun& r : runs) {
        SCOPED_TRACE(std::string(r.what) + ", car " + std::to_string(r.car));
        Ground g(r.car);
        g.place(r.x, r.z, r.yaw);
        g.hold(r.pedal);
        auto* body = g.car->get<sr::Body>();
        body->setVelocity(g.car->placement().forward() * r.speed);
        float nearest = 0.0f, lowest = 1e9f;
        for (int i = 0; i < 8 * 60; ++i) {
            g.frames(1);
            const sr::Vec3 p = g.car->placement().position();
            nearest = std::max(nearest, std::max(std::fabs(p.x), std::fabs(p.z)));
            lowest = std::min(lowest, p.y - groundHeight(std::clamp(p.x, -kSize / 2, kSize / 2),
                                                         std::clamp(p.z, -kSize / 2, kSize / 2)));
        }
        EXPECT_GT(nearest, kSize * 0.5f - 20.0f) << "the car reached the edge bank";
        EXPECT_LT(nearest, kSize * 0.5f) << "the car left the terrain";
        EXPECT_GT(lowest, -2.0f) << "the car fell below the ground";
    }
}

// The walls stand on every edge of a terrain, from below its base to far above
// its top, close the corners, and draw nothing.
TEST(TerrainEdge, EdgeWallsStandRoundAnyTerrain) {
    sr::Engine engine;
    sr::SceneObject& t = engine.scene().create("SomeTrack");
    t.placement().setPosition({-30.0f, 5.0f, 10.0f});  // corner of a 120 x 80 m terrain, 15 m high
    auto& terrain = t.add<sr::Terrain>();
    terrain.terrainData = std::make_shared<sr::TerrainData>();
    terrain.terrainData->size = {120.0f, 15.0f, 80.0f};
    terrain.terrainData->setHeightmapResolution(33);
    sr::SceneObject* walls = content::buildEdgeWalls(terrain);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->parent(), &t) << "removed with the terrain";
    engine.runFor(0.1f);  // the colliders join the physics world

    // From inside, level rays outward meet a wall at the edge, low and high, at the corners too.
    const sr::Vec3 centre{30.0f, 0.0f, 50.0f};
    struct Probe {
        sr::Vec3 dir;
        float toEdge;  // m from the centre
    } probes[] = {{{1, 0, 0}, 60.0f}, {{-1, 0, 0}, 60.0f}, {{0, 0, 1}, 40.0f}, {{0, 0, -1}, 40.0f}};
    for (const Probe& p : probes)
        for (float y : {-10.0f, 6.0f, 200.0f}) {
            sr::RaycastHit hit;
            EXPECT_TRUE(engine.physics().raycast({centre.x, y, centre.z}, p.dir, 500.0f, hit)) << y << " dir " << p.dir.x << "," << p.dir.z;
            EXPECT_NEAR(hit.distance, p.toEdge, 0.01f) << "at height " << y;
        }
    const sr::Vec3 diagonal = sr::Vec3{60.0f, 0.0f, 40.0f}.normalized();
    sr::RaycastHit hit;
    EXPECT_TRUE(engine.physics().raycast({centre.x, 6.0f, centre.z}, diagonal, 500.0f, hit)) << "the corner is closed";

    for (const char* name : {"EdgeWallW", "EdgeWallE", "EdgeWallS", "EdgeWallN"}) {
        sr::SceneObject* w = walls->child(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->get<sr::Body>(), nullptr) << "static";
        EXPECT_EQ(w->get<sr::MeshRenderer>(), nullptr) << "invisible";
        EXPECT_FALSE(w->get<sr::BoxCollider>()->isTrigger);
    }
}

}  // namespace
