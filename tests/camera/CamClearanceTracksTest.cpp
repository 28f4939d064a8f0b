// On every track, as built by the race component in the assembled game scene:
// a car carried along the whole route at a racing pace, and the chase views
// behind it never inside or behind anything solid: gates, props, the terrain.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/CamClearance.h"
#include "camera/CamMove.h"
#include "content/GameScene.h"
#include "content/tracks/Tracks.h"
#include "menu/MenuScript.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "race/Scenario.h"
#include "race/TrackCatalogue.h"
#include "state/SharedState.h"
#include "support/LogCapture.h"
#include "vehicle/ButtonManager.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kPace = 30.0f;       // m/s along the route
constexpr float kRestHeight = 0.8f;  // m of the car's origin over the road

struct Track {
    testsupport::LogCapture quiet{false};
    sr::Engine engine;
    sr::SceneObject* car = nullptr;
    sr::SceneObject* camera = nullptr;
    explicit Track(int k) {
        resetSharedState();
        content::assembleGame(engine);
        engine.frame(kDt);
        MenuScript::numTarrain = k;
        engine.scene().find("ScriptObject")->get<Scenario>()->createTerrain();
        // A bare stand-in for the car: the view follows its placement, and a
        // driving speed turns the view with its heading.
        car = &engine.scene().create("player");
        camera = engine.scene().find("Main Camera");
    }
    ~Track() { resetSharedState(); }
    void place(sr::Vec3 ground, float yaw) {
        car->placement().setPosition(ground + sr::Vec3{0.0f, kRestHeight, 0.0f});
        car->placement().setEulerAngles({0.0f, yaw, 0.0f});
    }
};

float yawOf(sr::Vec3 d) { return std::atan2(d.x, d.z) * sr::kRad2Deg; }

}  // namespace

TEST(ClearanceOnTracks, TheChaseViewsStayInTheOpenAlongEveryRoute) {
    for (int k = 0; k < kTrackCount; ++k) {
        SCOPED_TRACE(std::string(kTracks[k].name.en));
        Track t(k);
        const std::vector<sr::Vec3> route = content::tracks::worldRoute(k);
        ASSERT_GE(route.size(), 2u);
        CamMove::allTime = 0.0f;  // the rig looks for the car at once
        const sr::PhysicsWorld& world = t.engine.physics();
        const float near = t.camera->get<sr::Camera>()->nearClip;
        const float rise = t.camera->get<CamClearance>()->rise;
        CamMove& rig = *t.camera->get<CamMove>();
        for (int view : {1, 2}) {  // far chase, then near chase
            SCOPED_TRACE(view == 1 ? "far chase" : "near chase");
            t.place(route[0], yawOf(route[1] - route[0]));
            if (view == 2) rig.pressModeCam();
            t.engine.runFor(0.5f, kDt);  // found, and the pivot over the car
            ASSERT_TRUE(CamMove::premPlayer);
            ASSERT_EQ(CamMove::curMode, view);
            int checked = 0, blocked = 0, skipped = 0;
            for (size_t i = 0; i + 1 < route.size() && blocked <= 5; ++i) {
                const sr::Vec3 a = route[i], b = route[i + 1];
                const float yaw = yawOf(b - a);
                const int steps = std::max(1, static_cast<int>(sr::distance(a, b) / (kPace * kDt)));
                for (int s = 0; s < steps; ++s) {
                    ButtonManager::speedCar = kPace;
                    t.place(a + (b - a) * (static_cast<float>(s) / steps), yaw);
                    t.engine.frame(kDt);
                    const sr::Vec3 from = t.car->placement().position() + sr::Vec3{0.0f, rise, 0.0f};
                    const sr::Vec3 cam = t.camera->placement().position();
                    sr::RaycastHit hit;
                    // Where the route runs through scenery a real car could not
                    // be: that is the track's fault, not the view's.
                    if (world.sphereCast(from, 0.3f, {0, 0, 1}, 1e-3f, hit, sr::QueryTargets::Statics)) {
                        ++skipped;
                        continue;
                    }
                    ++checked;
                    const bool lineBlocked =
                        world.raycast(from, cam - from, (cam - from).length(), hit, sr::QueryTargets::Statics);
                    // Nothing solid reaches the near plane (its corners lie
                    // within about 0.4 m of the eye).
                    const bool crowded = !lineBlocked && world.sphereCast(cam, near + 0.1f, {0, 0, 1}, 1e-3f, hit,
                                                                          sr::QueryTargets::Statics);
                    if (lineBlocked || crowded) {
                        ++blocked;
                        ADD_FAILURE() << "at route point " << i
                                      << (lineBlocked ? ": the sight line is blocked by " : ": the view is crowded by ")
                                      << (hit.object ? hit.object->name() : std::string("?")) << " at " << hit.point.x
                                      << ", " << hit.point.y << ", " << hit.point.z;
                    }
                }
            }
            EXPECT_GT(checked, 20 * skipped) << skipped << " places on the route are inside scenery";
        }
    }
}
