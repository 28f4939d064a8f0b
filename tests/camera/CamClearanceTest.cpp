// The chase camera against solid scenery: drawn in on the car's side of a wall,
// a mesh or a terrain crest, eased back out when the way clears, and never moved
// by a trigger volume, by the car's own body, or in the cockpit view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "camera/CamClearance.h"
#include "garage/Garage.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Terrain.h"
#include "support/ControlsScene.h"

using controlstest::ControlsScene;

namespace {

// The sight line runs from 2 m above the car at the origin back along -z to the
// far chase camera; obstacles stand across it at z = -5.
constexpr float kObstacleZ = -5.0f;

struct Clearance : ::testing::Test {
    ControlsScene s;
    sr::SceneObject* car = nullptr;
    sr::Vec3 clearPos{};  // where the rig hangs the camera with nothing about

    void SetUp() override {
        // A real body whose colliders (a hull and a tall rack at the back) cross
        // the sight line: the camera must look past its own car. Kinematic: it
        // stays put with no ground.
        car = &s.scene.create("player");
        auto& body = car->add<sr::Body>();
        body.isKinematic = true;
        auto& hull = car->add<sr::BoxCollider>();
        hull.center = {0.0f, 0.6f, 0.0f};
        hull.size = {2.0f, 1.2f, 4.5f};
        sr::SceneObject& rack = s.scene.create("rack", car);
        auto& bars = rack.add<sr::BoxCollider>();
        bars.center = {0.0f, 2.6f, -2.6f};
        bars.size = {1.6f, 1.2f, 1.0f};
        Garage::numCarGame = 1;
        s.rig->angleCam = 0.0f;  // the standing car is seen from straight behind (-z)
        s.seconds(4.0f);         // found, and the pivot settled over the car
        ASSERT_TRUE(CamMove::premPlayer);
        clearPos = camera().placement().position();
        ASSERT_LT(clearPos.z, -9.0f);
        ASSERT_GT(clearPos.y, 5.0f);
    }
    sr::SceneObject& camera() { return s.named("Main Camera"); }
    CamClearance& clearance() { return *camera().get<CamClearance>(); }
    // Nothing static between the sight line's start and the camera.
    bool sightClear() {
        const sr::Vec3 from{0.0f, 2.0f, 0.0f};
        const sr::Vec3 to = camera().placement().position();
        sr::RaycastHit hit;
        return !s.engine.physics().raycast(from, to - from, (to - from).length(), hit, sr::QueryTargets::Statics);
    }

    sr::SceneObject& boxWall(bool trigger) {
        sr::SceneObject& w = s.scene.create("wall");
        w.placement().setPosition({0.0f, 3.0f, kObstacleZ});
        auto& box = w.add<sr::BoxCollider>();
        box.size = {12.0f, 12.0f, 0.5f};
        box.isTrigger = trigger;
        return w;
    }
    sr::SceneObject& meshWall() {
        sr::SceneObject& w = s.scene.create("fence");
        w.placement().setPosition({0.0f, 0.0f, kObstacleZ});
        auto& mesh = w.add<sr::MeshCollider>();
        mesh.vertices = {{-6, -3, 0}, {6, -3, 0}, {6, 9, 0}, {-6, 9, 0}};
        mesh.triangles = {0, 1, 2, 0, 2, 3};
        return w;
    }
    // Flat ground at y = 0 with a 5 m ridge across the road at z = -5.
    sr::SceneObject& crest() {
        auto data = std::make_shared<sr::TerrainData>();
        data->size = {40.0f, 10.0f, 40.0f};
        const int n = 41;  // 1 m cells
        data->setHeightmapResolution(n);
        std::vector<float> h(static_cast<size_t>(n) * n, 0.0f);
        for (int z = 0; z < n; ++z) {
            const float worldZ = -20.0f + static_cast<float>(z);
            const float ridge = std::fmax(0.0f, 1.0f - std::fabs(worldZ - kObstacleZ) / 2.5f);
            for (int x = 0; x < n; ++x) h[static_cast<size_t>(z) * n + x] = 0.5f * ridge;
        }
        data->setHeights(h);
        sr::SceneObject& t = s.scene.create("terrain");
        t.add<sr::Terrain>().terrainData = std::move(data);
        t.placement().setPosition({-20.0f, -0.01f, -20.0f});
        return t;
    }
};

void expectAt(sr::Vec3 a, sr::Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(Clearance, SolidSceneryBetweenCarAndCameraDrawsTheCameraInOnTheCarsSide) {
    struct Row {
        const char* what;
        std::function<sr::SceneObject&(Clearance&)> build;
        float stayBefore;  // z the camera must stay in front of: the face towards the car, or the crest's top
    };
    const Row rows[] = {
        {"static box wall", [](Clearance& c) -> sr::SceneObject& { return c.boxWall(false); }, kObstacleZ + 0.25f},
        {"static mesh wall", [](Clearance& c) -> sr::SceneObject& { return c.meshWall(); }, kObstacleZ},
        {"terrain crest", [](Clearance& c) -> sr::SceneObject& { return c.crest(); }, kObstacleZ},
    };
    const float reach = clearance().margin + camera().get<sr::Camera>()->nearClip;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        sr::SceneObject& obstacle = r.build(*this);
        s.frames(2);  // joins the world at the next physics step; the camera is in at once
        const sr::Vec3 at = camera().placement().position();
        EXPECT_GT(at.z, r.stayBefore + 0.5f * reach) << "the camera stays on the car's side";
        EXPECT_GT(clearance().pulledIn(), 4.0f);
        EXPECT_TRUE(sightClear());
        // Drawn in along the line to where the rig hangs it: the car stays in the middle of the view.
        const sr::Vec3 from{0.0f, 2.0f, 0.0f};
        const sr::Vec3 wanted = (clearPos - from).normalized(), got = (at - from).normalized();
        EXPECT_GT(sr::dot(wanted, got), 0.9999f);
        // The rig itself still measures to where it hangs the camera.
        EXPECT_NEAR(s.rig->distance, sr::distance(clearPos, sr::Vec3{}), 1e-3f);

        s.scene.destroy(&obstacle);
        s.frames(60);
        expectAt(camera().placement().position(), clearPos);
    }
}

TEST_F(Clearance, TheCameraEasesBackOutWithoutPumping) {
    sr::SceneObject& wall = boxWall(false);
    s.frames(3);
    const float in = clearance().pulledIn();
    ASSERT_GT(in, 4.0f);
    wall.hide();
    float last = in;
    int framesOut = 0;
    for (; framesOut < 60 && clearance().pulledIn() > 0.0f; ++framesOut) {
        s.frame();
        EXPECT_LE(clearance().pulledIn(), last) << "frame " << framesOut;
        last = clearance().pulledIn();
    }
    // Neither a jump nor a crawl: about half a second.
    EXPECT_GE(framesOut, 15);
    EXPECT_LE(framesOut, 36);
    expectAt(camera().placement().position(), clearPos);

    wall.show();
    s.frames(2);
    EXPECT_NEAR(clearance().pulledIn(), in, 0.05f) << "and back in at once";
}

TEST_F(Clearance, NothingInTheWayLeavesTheCameraWhereTheRigHangsIt) {
    // A trigger volume across the line, and the car's own body round its start.
    boxWall(true);
    s.frames(30);
    expectAt(camera().placement().position(), clearPos, 0.0f);
    EXPECT_EQ(clearance().pulledIn(), 0.0f);
    EXPECT_EQ(camera().placement().localPosition(), (sr::Vec3{0.0f, 4.06f, -10.28f}));
}

TEST_F(Clearance, TheCockpitViewIsNeverMoved) {
    s.tap("CameraModeButton");  // near chase
    s.tap("CameraModeButton");  // cockpit
    ASSERT_EQ(CamMove::curMode, 3);
    const sr::Vec3 seat = camera().placement().localPosition();
    // A slab over the seat, across the line the chase views would check.
    sr::SceneObject& slab = s.scene.create("slab");
    slab.placement().setPosition({0.0f, 1.2f, 0.0f});
    slab.add<sr::BoxCollider>().size = {4.0f, 0.4f, 6.0f};
    boxWall(false);
    s.frames(30);
    EXPECT_EQ(camera().placement().localPosition(), seat);
    EXPECT_EQ(camera().parent(), car);
    EXPECT_EQ(clearance().pulledIn(), 0.0f);
}
